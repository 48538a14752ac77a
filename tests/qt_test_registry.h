// The Qt Test classes of one folder share one program; CTest still runs each class in a process
// of its own (`test_app_qt SessionTest [Qt Test arguments]`). A *_qtest.cpp registers its class
// at the end of the file, in place of QTEST_MAIN:
//   TARNWICK_QTEST(SessionTest)                  a QApplication, as QTEST_MAIN makes it
//   TARNWICK_QTEST_MAIN(ApplicationTest, Run)    Run(argc, argv) makes the application and runs
//                                                the class itself, for a class that sets the
//                                                environment first or needs the tool's own
//                                                Application
// tests/CMakeLists.txt reads the class names from these lines and makes one CTest entry each.
#pragma once

#include <QApplication>
#include <QTest>

namespace tarnwick::testing {

// Makes the application and runs one test class; argv[0] is the program, the rest Qt Test's.
using QtTestMain = int (*)(int argc, char** argv);

// Enters a class into the program's table (tests/qt_test_main.cpp). Returns true so the
// registration can initialise a static.
bool RegisterQtTest(const char* name, QtTestMain main);

// What QTEST_MAIN does for one class.
template <class Test>
int RunQtTest(int argc, char** argv) {
  QTest::Internal::callInitMain<Test>();
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  Test test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnwick::testing

#define TARNWICK_QTEST_MAIN(Class, main)                 \
  [[maybe_unused]] static const bool Class##Registered = \
      ::tarnwick::testing::RegisterQtTest(#Class, main);
#define TARNWICK_QTEST(Class) TARNWICK_QTEST_MAIN(Class, ::tarnwick::testing::RunQtTest<Class>)
