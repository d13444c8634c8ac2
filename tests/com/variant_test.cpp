/*
 * Checks how a variant turns numbers, text, booleans and references into other types, and which
 * error code comes back when it cannot. Table rows build their inputs through the factory calls,
 * and loops run the conversions over them with the row's name or text as trace. The integer table
 * also serves as the rule for rounding: a value is rounded first and checked against the target
 * range afterwards. Later tests fix the number grammar for text, the writing through a reference,
 * and equality that looks at the type as well as the value.
 */
#include "platform/com/variant.h"

#include <gtest/gtest.h>

#include <cmath>

namespace com {
namespace {

using base::DISP_E_OVERFLOW;
using base::DISP_E_TYPEMISMATCH;

// One input with its expected outcome for both integer widths. When an error field is not 0, the
// value beside it is a filler and is not compared.
struct IntegerCase {
    const char* name;
    Variant input;
    base::Code i2Error; // 0: converts
    int16_t i2;
    base::Code i4Error;
    int32_t i4;
};

// Ties show that rounding precedes the range check. 32767.5 lies between 32767 and 32768, goes to
// the even 32768, and so overflows I2 while I4 still takes it. -32768.5 goes to the even -32768
// and fits both.
TEST(ComVariantTest, IntegerConversionsRoundHalfToEvenAndReportOverflow) {
    const IntegerCase cases[] = {
        {"2.5 rounds down to even", Variant::FromR8(2.5), 0, 2, 0, 2},
        {"3.5 rounds up to even", Variant::FromR8(3.5), 0, 4, 0, 4},
        {"-2.5 rounds to -2", Variant::FromR8(-2.5), 0, -2, 0, -2},
        {"-3.5 rounds to -4", Variant::FromR8(-3.5), 0, -4, 0, -4},
        {"0.5 rounds to 0", Variant::FromR8(0.5), 0, 0, 0, 0},
        {"2.6 rounds to 3", Variant::FromR8(2.6), 0, 3, 0, 3},
        {"R4 1.5 rounds to 2", Variant::FromR4(1.5f), 0, 2, 0, 2},
        {"I2 top", Variant::FromI4(32767), 0, 32767, 0, 32767},
        {"I2 bottom", Variant::FromI4(-32768), 0, -32768, 0, -32768},
        {"I2 overflow above", Variant::FromI4(32768), DISP_E_OVERFLOW, 0, 0, 32768},
        {"I2 overflow below", Variant::FromI4(-32769), DISP_E_OVERFLOW, 0, 0, -32769},
        {"32767.5 rounds out of I2", Variant::FromR8(32767.5), DISP_E_OVERFLOW, 0, 0, 32768},
        {"-32768.5 rounds to -32768", Variant::FromR8(-32768.5), 0, -32768, 0, -32768},
        {"I4 overflow", Variant::FromR8(2147483648.0), DISP_E_OVERFLOW, 0, DISP_E_OVERFLOW, 0},
        {"I4 bottom", Variant::FromR8(-2147483648.0), DISP_E_OVERFLOW, 0, 0, INT32_MIN},
        {"I4 overflow below", Variant::FromR8(-2147483649.0), DISP_E_OVERFLOW, 0, DISP_E_OVERFLOW, 0},
        {"empty is 0", Variant(), 0, 0, 0, 0},
        {"null is an error", Variant::Null(), DISP_E_TYPEMISMATCH, 0, DISP_E_TYPEMISMATCH, 0},
        {"true is -1", Variant::FromBool(true), 0, -1, 0, -1},
        {"false is 0", Variant::FromBool(false), 0, 0, 0, 0},
        {"text number", Variant::FromString(" 42 "), 0, 42, 0, 42},
        {"text with sign and point", Variant::FromString("-2.5"), 0, -2, 0, -2},
        {"text exponent", Variant::FromString("1.5E3"), 0, 1500, 0, 1500},
        {"text too big for I2", Variant::FromString("40000"), DISP_E_OVERFLOW, 0, 0, 40000},
        {"text beyond double", Variant::FromString("1e999"), DISP_E_OVERFLOW, 0, DISP_E_OVERFLOW, 0},
        {"text not a number", Variant::FromString("12abc"), DISP_E_TYPEMISMATCH, 0, DISP_E_TYPEMISMATCH, 0},
        {"empty text", Variant::FromString(""), DISP_E_TYPEMISMATCH, 0, DISP_E_TYPEMISMATCH, 0},
        {"hex text", Variant::FromString("0x10"), DISP_E_TYPEMISMATCH, 0, DISP_E_TYPEMISMATCH, 0},
        {"error value", Variant::FromError(base::E_FAIL), DISP_E_TYPEMISMATCH, 0, DISP_E_TYPEMISMATCH, 0},
        {"Nothing", Variant::FromObject(nullptr), DISP_E_TYPEMISMATCH, 0, DISP_E_TYPEMISMATCH, 0},
        {"NaN", Variant::FromR8(std::nan("")), DISP_E_OVERFLOW, 0, DISP_E_OVERFLOW, 0},
    };
    for (const IntegerCase& row : cases) {
        SCOPED_TRACE(row.name);
        auto i2 = row.input.ToI2();
        EXPECT_EQ(i2.Error(), row.i2Error);
        // A failed result has no value to read, so it is dereferenced only after this test.
        if (i2) {
            EXPECT_EQ(*i2, row.i2);
        }
        auto i4 = row.input.ToI4();
        EXPECT_EQ(i4.Error(), row.i4Error);
        if (i4) {
            EXPECT_EQ(*i4, row.i4);
        }
    }
}

TEST(ComVariantTest, RealAndBooleanAndStringConversions) {
    EXPECT_EQ(Variant::FromString("0.25").ToR8().Value(), 0.25);
    EXPECT_EQ(Variant::FromString("5.").ToR8().Value(), 5.0);
    EXPECT_EQ(Variant::FromString("- 5").ToR8().Value(), -5.0);
    EXPECT_EQ(Variant::FromString("+.5e1").ToR8().Value(), 5.0);
    // 1e300 is an ordinary double but far above the largest float, about 3.4e38, so narrowing must
    // report overflow instead of giving infinity.
    EXPECT_EQ(Variant::FromR8(1e300).ToR4().Error(), DISP_E_OVERFLOW);
    EXPECT_EQ(Variant::Null().ToR8().Error(), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Variant().ToR8().Value(), 0.0);
    EXPECT_EQ(Variant::FromString("1e-999").ToR8().Value(), 0.0); // underflow is zero, not an error

    EXPECT_TRUE(Variant::FromString("true").ToBool().Value());
    EXPECT_FALSE(Variant::FromString("False").ToBool().Value());
    EXPECT_TRUE(Variant::FromString("-1").ToBool().Value());
    // True is stored as -1, yet a plain 1 also converts to true.
    EXPECT_TRUE(Variant::FromI2(1).ToBool().Value());
    EXPECT_EQ(Variant::FromString("yes").ToBool().Error(), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Variant::Null().ToBool().Error(), DISP_E_TYPEMISMATCH);
    // Empty converts to false, 0 or empty text, whereas Null is a type mismatch in the same
    // conversions.
    EXPECT_FALSE(Variant().ToBool().Value());

    // Expected text for each source type. Negative zero loses its sign, and the float 0.1 prints
    // as "0.1" without the extra digits it would show once widened to double.
    struct TextCase {
        Variant input;
        const char* text;
    } texts[] = {
        {Variant::FromI2(-7), "-7"},         {Variant::FromI4(123456), "123456"},
        {Variant::FromR8(2.5), "2.5"},       {Variant::FromR8(0.1), "0.1"},
        {Variant::FromR8(1e20), "1E+20"},    {Variant::FromR8(-0.0), "0"},
        {Variant::FromR4(0.1f), "0.1"},      {Variant::FromBool(true), "True"},
        {Variant::FromBool(false), "False"}, {Variant(), ""},
        {Variant::FromString("x"), "x"},
    };
    for (const TextCase& row : texts) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.input.ToString().Value(), row.text);
    }
    EXPECT_EQ(Variant::Null().ToString().Error(), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Variant::FromError(base::E_FAIL).ToString().Error(), DISP_E_TYPEMISMATCH);
}

TEST(ComVariantTest, NumericTextAcceptsOnlyWhatAUserCallsANumber) {
    for (const char* yes :
         {"0", "12", " 12 ", "-3", "+4", "- 5", "1.5", ".5", "5.", "1e5", "1E+5", "2.5e-3"}) {
        SCOPED_TRACE(yes);
        EXPECT_TRUE(IsNumericText(yes));
    }
    // A point needs a digit on at least one side, an exponent needs digits of its own, and blanks
    // may stand around the number or after the sign but not between digits.
    for (const char* no :
         {"", " ", "1e", "--1", "0x10", "1,2", "1.2.3", ".", "e5", "1e+", "abc", "1 2", "+"}) {
        SCOPED_TRACE(no);
        EXPECT_FALSE(IsNumericText(no));
    }
}

TEST(ComVariantTest, RoundHalfEvenTable) {
    const double inputs[] = {0.5, 1.5, 2.5, -0.5, -1.5, 4.4999, 4.5001, -7.5};
    // The comparison uses ==, for which -0.0 equals 0.0, so the sign of a zero result is not
    // tested here.
    const double expected[] = {0, 2, 2, -0.0, -2, 4, 5, -8};
    for (size_t i = 0; i < std::size(inputs); ++i)
        EXPECT_EQ(RoundHalfEven(inputs[i]), expected[i]) << inputs[i];
}

TEST(ComVariantTest, ByReferenceReadsAndWritesThrough) {
    Variant target = Variant::FromI2(65);
    Variant reference = Variant::ByRef(target);
    EXPECT_TRUE(reference.IsByRef());
    EXPECT_EQ(reference.Type(), VariantType::I2);
    // The type word is the target's type with the by-reference flag added, while Type() gives the
    // type without the flag.
    EXPECT_EQ(reference.TypeWord(), static_cast<uint16_t>(VariantType::I2) | kVariantByRefFlag);
    EXPECT_EQ(reference.ToI4().Value(), 65);
    reference.SetReferenced(Variant::FromI2(0));
    EXPECT_EQ(target.AsI2(), 0);
    // Equality looks through the reference: the target now holds 0, so the reference equals a
    // plain I2 of 0.
    EXPECT_EQ(reference, Variant::FromI2(0));
    Variant copy = reference; // a copy still names the same target
    copy.SetReferenced(Variant::FromI2(9));
    EXPECT_EQ(target.AsI2(), 9);
}

TEST(ComVariantTest, BooleansKeepTheCallersValueAndCompareByType) {
    Variant one = Variant::FromBoolValue(1);
    EXPECT_TRUE(one.AsBool());
    // The raw number survives: 1 stays 1 and is not normalised to the -1 that FromBool(true)
    // stores.
    EXPECT_EQ(one.AsBoolValue(), 1);
    EXPECT_EQ(Variant::FromBool(true).AsBoolValue(), -1);
    // Both sides hold -1, but I2 and Boolean are different types and so are unequal.
    EXPECT_NE(Variant::FromI2(-1), Variant::FromBool(true));
    EXPECT_EQ(Variant::Null(), Variant::Null());
    EXPECT_NE(Variant(), Variant::Null());
    EXPECT_EQ(Variant::FromI4(5).ConvertTo(VariantType::String).Value(), Variant::FromString("5"));
    EXPECT_EQ(Variant::FromString("x").ConvertTo(VariantType::Null).Error(), DISP_E_TYPEMISMATCH);
}

} // namespace
} // namespace com
