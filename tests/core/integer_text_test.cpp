/*
 * Checks ReadInteger, which turns text into an optional 32-bit value, and WriteInteger, which
 * prints plain decimal. The rows set the accepted forms: leading spaces, one sign on decimal only,
 * hex after $, x, X, 0x or 0X with at most eight digits, and nothing after the digits.
 */
#include "core/integer_text.h"

#include <gtest/gtest.h>

namespace korvalen {
namespace {

TEST(IntegerText, Reading) {
    const struct {
        std::string_view text;
        // nullopt marks text that is not a number. Hex reads as 32-bit two's complement, so
        // $FFFFFFFF gives -1 and $80000000 gives INT32_MIN. Decimal 2147483648 overflows and
        // fails, and a leading tab is refused while spaces are skipped.
        std::optional<std::int32_t> value;
    } rows[] = {
        {"0", 0},
        {"31", 31},
        {"007", 7},
        {"+5", 5},
        {"-1", -1},
        {"   42", 42},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"0000000000002147483647", 2147483647},
        {"$1F", 31},
        {"x1f", 31},
        {"X1F", 31},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$23", 35},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"0xFFFFFFFE", -2},
        {"  $10", 16},
        // Not numbers.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12a", std::nullopt},
        {"12 ", std::nullopt},
        {"\t12", std::nullopt},
        {"1 2", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$123456789", std::nullopt},
        {"$G", std::nullopt},
        {"-$1", std::nullopt},
        {"+0x1", std::nullopt},
        {"-0x1", std::nullopt},
        {"0x-1", std::nullopt},
        {"$ 1", std::nullopt},
        {"1e3", std::nullopt},
        {"1.0", std::nullopt},
        {"\xd0\x90", std::nullopt},
    };
    // The quotes in the message make leading and trailing blanks visible.
    for (const auto& row : rows) {
        EXPECT_EQ(ReadInteger(row.text), row.value) << '"' << row.text << '"';
    }
}

TEST(IntegerText, WritingIsPlainDecimal) {
    EXPECT_EQ(WriteInteger(0), "0");
    EXPECT_EQ(WriteInteger(359), "359");
    EXPECT_EQ(WriteInteger(-150), "-150");
    // Negating INT32_MIN in 32 bits would overflow, so this row checks the writer still prints
    // every digit.
    EXPECT_EQ(WriteInteger(INT32_MIN), "-2147483648");
}

}  // namespace
}  // namespace korvalen
