#pragma once
// A log line twice: as the window shows it (in the interface language) and in the tool's own
// Chinese, which is what the journal keeps whatever the window speaks.
#include <QCoreApplication>
#include <QMetaObject>
#include <QString>
#include <string>

#include "widgets/core_text.h"

namespace tarnwick {

struct LogText {
  QString shown;
  QString source;

  // The same text in both (terminal data, texts that are not translated).
  static LogText Same(const QString& text) { return {text, text}; }
  // `text` is the Chinese source, marked for translation in `context`
  // (QT_TRANSLATE_NOOP(context, ...)).
  static LogText Translated(const char* context, const char* text) {
    return {QCoreApplication::translate(context, text), QString::fromUtf8(text)};
  }
  // What tr(text) gives in the class of `meta` (marked with QT_TR_NOOP there), with its source.
  static LogText Of(const QMetaObject& meta, const char* text) {
    return {meta.tr(text, nullptr), QString::fromUtf8(text)};
  }
  // A core text without data, marked for translation under "core".
  static LogText FromCore(const std::string& text) {
    return {CoreText(text), QString::fromStdString(text)};
  }
  // A core message: shown in the interface language, kept in its Chinese.
  static LogText FromCore(const CoreMessage& message) {
    return {CoreText(message), QString::fromStdString(message.Text())};
  }

  // Fills the placeholders of both alike, as QString::arg does; a LogText value puts its shown
  // text into the shown line and its source into the source.
  template <typename... Args>
  LogText arg(const Args&... args) const {
    return {shown.arg(ShownOf(args)...), source.arg(SourceOf(args)...)};
  }

  friend LogText operator+(const QString& head, const LogText& tail) {
    return {head + tail.shown, head + tail.source};
  }
  friend LogText operator+(const LogText& head, const LogText& tail) {
    return {head.shown + tail.shown, head.source + tail.source};
  }
  bool operator==(const LogText&) const = default;

 private:
  static const QString& ShownOf(const LogText& value) { return value.shown; }
  static const QString& SourceOf(const LogText& value) { return value.source; }
  template <typename T>
  static const T& ShownOf(const T& value) {
    return value;
  }
  template <typename T>
  static const T& SourceOf(const T& value) {
    return value;
  }
};

}  // namespace tarnwick
