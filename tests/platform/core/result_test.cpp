// Result and Status: a value or the error that says why there is none.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/result.h"

using engine::Error;
using engine::Result;
using engine::Status;

namespace {

// Either return converts to the Result: Half(8) holds 4, Half(7) holds the error "7 is odd". For a
// negative odd number n % 2 is -1, which also takes the error path.
Result<int> Half(int n) {
    if (n % 2) return Error{std::to_string(n) + " is odd"};
    return n / 2;
}

}  // namespace

TEST(Result, HoldsTheValueOrTheError) {
    Result<int> even = Half(8);
    ASSERT_TRUE(even);
    EXPECT_EQ(*even, 4);
    EXPECT_EQ(even.value_or(-1), 4);

    Result<int> odd = Half(7);
    ASSERT_FALSE(odd.ok());
    EXPECT_EQ(odd.error().message, "7 is odd");
    // An Error made from a message alone has code 0.
    EXPECT_EQ(odd.error().code, 0);
    EXPECT_EQ(odd.value_or(-1), -1);
}

TEST(Result, MovesOutValuesThatCannotBeCopied) {
    Result<std::unique_ptr<std::string>> made = std::make_unique<std::string>("kept");
    ASSERT_TRUE(made);
    EXPECT_EQ(**made, "kept");
    // std::move lets value() give the pointer away, as a copy would not compile; made is not read
    // after this.
    std::unique_ptr<std::string> taken = std::move(made).value();
    EXPECT_EQ(*taken, "kept");

    Result<std::string> text = std::string("abc");
    EXPECT_EQ(text->size(), 3u);
}

TEST(Status, SuccessOrAnErrorWithItsCode) {
    EXPECT_TRUE(Status::Ok());
    EXPECT_TRUE(Status());
    Status failed = Error{"disk full", 13};
    ASSERT_FALSE(failed);
    // The extra parentheses keep the macro from splitting the braces at their comma.
    EXPECT_EQ(failed.error(), (Error{"disk full", 13}));
}
