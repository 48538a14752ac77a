#pragma once
// Marks a text the window shows as translatable without pulling Qt into the core: Qt's
// lupdate finds the marker in the source, and the window looks the text up under "core".
// Spelled exactly as Qt spells it, so including both is no redefinition.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
// The same with a note that keeps the text apart from the same text used elsewhere (so each can
// have its own translation); it gives {text, note}.
#ifndef QT_TRANSLATE_NOOP3
#define QT_TRANSLATE_NOOP3(scope, x, comment) \
  { x, comment }
#endif
