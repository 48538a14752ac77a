// The result type of core calls that can fail: which side a return fills, what each accessor
// and helper gives on either side, and the std::variant view that older code relies on.
#include "base/result.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace tarnwick {
namespace {

// An error that carries more than a reason, like a payload encoder's.
struct FieldError {
  std::string field;
  int control = 0;
  friend bool operator==(const FieldError&, const FieldError&) = default;
};

// A Result<T> must say which side it holds; only "succeeded, nothing to give" has a default.
static_assert(!std::is_default_constructible_v<Result<int>>);
static_assert(std::is_default_constructible_v<Result<void>>);
// A bare text is neither a value of Result<void> nor, silently, a failure.
static_assert(!std::is_convertible_v<std::string, Result<void>>);
// What would fit either side fills neither: the caller has to name the side.
static_assert(!std::is_convertible_v<const char*, Result<std::string, std::string_view>>);
static_assert(std::is_convertible_v<std::string_view, Result<std::string, std::string_view>>);

Result<std::size_t> CountOrFail(int n) {
  if (n < 0) return Failure{"negative"};
  return n;  // an int fills the value side, as a `return count;` does
}

TEST(Result, ValueSide) {
  const Result<std::size_t> r = CountOrFail(3);
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(IsError(r));
  EXPECT_EQ(r.value(), 3u);
  ASSERT_NE(ValueOf(r), nullptr);
  EXPECT_EQ(*ValueOf(r), 3u);
  EXPECT_EQ(ErrorOf(r), nullptr);
  EXPECT_THROW((void)r.error(), std::bad_variant_access);
}

TEST(Result, ErrorSide) {
  const Result<std::size_t> r = CountOrFail(-1);
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(IsError(r));
  EXPECT_EQ(r.error(), Failure{"negative"});
  ASSERT_NE(ErrorOf(r), nullptr);
  EXPECT_EQ(ErrorOf(r)->reason, "negative");
  EXPECT_EQ(ValueOf(r), nullptr);
  EXPECT_THROW((void)r.value(), std::bad_variant_access);
}

// A text that converts to the value type must not end up on the error side, whose only
// member is a text as well.
TEST(Result, TextValueAndTextReasonLandOnTheirOwnSides) {
  const Result<std::string> value = "COM3";
  ASSERT_TRUE(value.ok());
  EXPECT_EQ(value.value(), "COM3");

  const Result<std::string> error = Failure{"COM3"};
  ASSERT_FALSE(error.ok());
  EXPECT_EQ(error.error().reason, "COM3");
}

TEST(Result, CustomErrorTypeAndReassignmentSwitchSides) {
  Result<std::string, FieldError> r = FieldError{"呼吸时间:", 1000};
  ASSERT_NE(ErrorOf(r), nullptr);
  EXPECT_EQ(ErrorOf(r)->control, 1000);

  r = std::string("00 BC 61");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(ErrorOf(r), nullptr);
  EXPECT_EQ(r.value(), "00 BC 61");

  r = FieldError{"发送功率:", 1002};
  EXPECT_EQ(ValueOf(r), nullptr);
  EXPECT_EQ(r.error(), (FieldError{"发送功率:", 1002}));
}

TEST(Result, MoveOnlyValueCanBeTakenOut) {
  Result<std::unique_ptr<int>> r = std::make_unique<int>(7);
  ASSERT_TRUE(r.ok());
  const std::unique_ptr<int> taken = std::move(r).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 7);
}

TEST(Result, VoidFormSucceedsByDefaultAndFailsWithAReason) {
  const Result<void> done;
  EXPECT_TRUE(done.ok());
  EXPECT_FALSE(IsError(done));
  EXPECT_EQ(ErrorOf(done), nullptr);
  EXPECT_NO_THROW(done.value());
  EXPECT_THROW((void)done.error(), std::bad_variant_access);

  const Result<void> failed = Failure{"no file name was chosen"};
  EXPECT_FALSE(failed.ok());
  EXPECT_TRUE(IsError(failed));
  ASSERT_NE(ErrorOf(failed), nullptr);
  EXPECT_EQ(ErrorOf(failed)->reason, "no file name was chosen");
  EXPECT_THROW(failed.value(), std::bad_variant_access);
}

// Tests and pages written against the plain std::variant keep working.
TEST(Result, StdVariantAccessStillWorks) {
  const Result<std::size_t> value = CountOrFail(5);
  EXPECT_TRUE(std::holds_alternative<std::size_t>(value));
  EXPECT_EQ(std::get<std::size_t>(value), 5u);
  EXPECT_THROW((void)std::get<Failure>(value), std::bad_variant_access);

  const Result<std::size_t> error = CountOrFail(-2);
  EXPECT_EQ(std::get<Failure>(error).reason, "negative");
  EXPECT_EQ(std::get_if<std::size_t>(&error), nullptr);

  const Result<void> failed = Failure{"x"};
  EXPECT_TRUE(std::holds_alternative<Failure>(failed));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(Result<void>()));
}

}  // namespace
}  // namespace tarnwick
