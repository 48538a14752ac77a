#pragma once
// The document of the single-document frame. The tool keeps everything in its pages; the
// document holds nothing and stores nothing.
class CTarnwickDoc {
 public:
  static constexpr char kTypeName[] = "Tarnwick.Document";
};
