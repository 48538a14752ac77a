#pragma once
// The outcome of a core call that can fail: the value it produced, or an error saying why it
// did not. One type for every such call, so that the pages and the tests ask the same
// questions (ok(), value(), error()) whatever the call.
//
// A Result is a std::variant of the two sides (std::monostate standing in for "no value" in
// Result<void, E>), so std::get and std::holds_alternative work on it as well. The value and
// the error must be different types, so that which side a return statement fills is never in
// doubt; a type that converts to both sides has to be named explicitly.
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace tarnwick {

namespace result_detail {
// U fills the `Side` of a Result `R`: it converts to that side only, and is not a Result `R`
// itself (copies and moves stay with the copy and move constructors).
template <class U, class R, class Side, class Other>
concept Fills = !std::is_same_v<std::remove_cvref_t<U>, R> && std::is_convertible_v<U, Side> &&
                !std::is_convertible_v<U, Other>;
}  // namespace result_detail

// The error of a call that has nothing more to say than why it failed.
struct Failure {
  std::string reason;  // why it failed, for the user (or the log)
  friend bool operator==(const Failure&, const Failure&) = default;
};

template <class T, class E = Failure>
class [[nodiscard]] Result : public std::variant<T, E> {
  static_assert(!std::is_reference_v<T> && !std::is_reference_v<E>);
  static_assert(!std::is_same_v<std::remove_cv_t<T>, std::remove_cv_t<E>>,
                "the value and the error must be told apart by their type");

 public:
  using Variant = std::variant<T, E>;
  using value_type = T;
  using error_type = E;

  // Anything that converts to exactly one side fills that side.
  template <result_detail::Fills<Result, T, E> U>
  Result(U&& value) : Variant(std::in_place_index<0>, std::forward<U>(value)) {}
  template <result_detail::Fills<Result, E, T> U>
  Result(U&& error) : Variant(std::in_place_index<1>, std::forward<U>(error)) {}

  [[nodiscard]] bool ok() const noexcept { return this->index() == 0; }

  // Asking for the side that is not there throws std::bad_variant_access, as std::get does.
  [[nodiscard]] T& value() & { return std::get<0>(AsVariant()); }
  [[nodiscard]] const T& value() const& { return std::get<0>(AsVariant()); }
  [[nodiscard]] T&& value() && { return std::get<0>(std::move(AsVariant())); }
  [[nodiscard]] E& error() & { return std::get<1>(AsVariant()); }
  [[nodiscard]] const E& error() const& { return std::get<1>(AsVariant()); }
  [[nodiscard]] E&& error() && { return std::get<1>(std::move(AsVariant())); }

 private:
  Variant& AsVariant() noexcept { return *this; }
  const Variant& AsVariant() const noexcept { return *this; }
};

// A call with nothing to return but success: a default-constructed Result has succeeded.
template <class E>
class [[nodiscard]] Result<void, E> : public std::variant<std::monostate, E> {
  static_assert(!std::is_reference_v<E> && !std::is_same_v<std::remove_cv_t<E>, std::monostate>);

 public:
  using Variant = std::variant<std::monostate, E>;
  using value_type = void;
  using error_type = E;

  Result() = default;
  template <result_detail::Fills<Result, E, void> U>
  Result(U&& error) : Variant(std::in_place_index<1>, std::forward<U>(error)) {}

  [[nodiscard]] bool ok() const noexcept { return this->index() == 0; }

  // Throws std::bad_variant_access when the call failed, like value() of a Result<T, E>.
  void value() const { (void)std::get<0>(AsVariant()); }
  [[nodiscard]] E& error() & { return std::get<1>(AsVariant()); }
  [[nodiscard]] const E& error() const& { return std::get<1>(AsVariant()); }
  [[nodiscard]] E&& error() && { return std::get<1>(std::move(AsVariant())); }

 private:
  Variant& AsVariant() noexcept { return *this; }
  const Variant& AsVariant() const noexcept { return *this; }
};

template <class T, class E>
[[nodiscard]] bool IsError(const Result<T, E>& r) {
  return !r.ok();
}

// nullptr when r holds a value.
template <class T, class E>
[[nodiscard]] const E* ErrorOf(const Result<T, E>& r) {
  return r.ok() ? nullptr : &r.error();
}

// nullptr when r holds an error.
template <class T, class E>
[[nodiscard]] const T* ValueOf(const Result<T, E>& r) {
  static_assert(!std::is_void_v<T>, "a Result<void> has no value to point at");
  return r.ok() ? &r.value() : nullptr;
}

}  // namespace tarnwick
