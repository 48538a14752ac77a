// Nothing of its own: the target built from this file precompiles GoogleTest's headers once
// for every GoogleTest program (see CMakeLists.txt).
