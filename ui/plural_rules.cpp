/*
 * Picks the form of a counted word from a language name and a number. RuleOf folds the languages
 * into a few rules, and both the choice for one number and the list of forms a language needs
 * switch on that rule, so the two must change together: a category returned for a rule has to be
 * in its list.
 */
#include "ui/plural_rules.h"

#include <array>

namespace BaseModule {
namespace {

enum class Rule {
    OneOther,        // one: 1                                 (English, German, Italian, Spanish, Turkish)
    ZeroOneOther,    // one: 0 and 1                           (French, Portuguese)
    EastSlavic,      // one: 1, 21, 31...; few: 2-4, 22-24...; many: the rest (Russian, Ukrainian, Belarusian)
    Polish,          // one: 1; few: 2-4, 22-24...; many: the rest
    OtherOnly,       // no plural forms                        (Japanese, Chinese, Korean)
};

// Names are compared exactly, letter case included; anything unlisted falls through to the English
// rule.
Rule RuleOf(std::string_view language) {
    if (language == "Russian" || language == "Ukrainian" || language == "Belarusian") return Rule::EastSlavic;
    if (language == "Polish") return Rule::Polish;
    if (language == "French" || language == "Portuguese") return Rule::ZeroOneOther;
    if (language == "Japanese" || language == "Korean" || language == "ChineseSimplified" ||
        language == "ChineseTraditional" || language == "Chinese")
        return Rule::OtherOnly;
    return Rule::OneOther;
}

// True for 2, 3, 4, 22 and 104; the teens are excluded, so 12 and 112 are not few although they
// end in 2.
bool FewEnding(unsigned long long n) { return n % 10 >= 2 && n % 10 <= 4 && !(n % 100 >= 12 && n % 100 <= 14); }

}  // namespace

PluralCategory PluralCategoryFor(std::string_view language, long long count) {
    // Negative counts take the form of their size ("-1 coin").
    const unsigned long long n = count < 0 ? 0ULL - static_cast<unsigned long long>(count) : count;
    switch (RuleOf(language)) {
        case Rule::OneOther: return n == 1 ? PluralCategory::One : PluralCategory::Other;
        case Rule::ZeroOneOther: return n <= 1 ? PluralCategory::One : PluralCategory::Other;
        case Rule::EastSlavic:
            // 1, 21 and 101 are one, but 11 and 111 go on to many.
            if (n % 10 == 1 && n % 100 != 11) return PluralCategory::One;
            return FewEnding(n) ? PluralCategory::Few : PluralCategory::Many;
        case Rule::Polish:
            // Only 1 itself is one here, so 21 is many, unlike in the East Slavic rule.
            if (n == 1) return PluralCategory::One;
            return FewEnding(n) ? PluralCategory::Few : PluralCategory::Many;
        case Rule::OtherOnly: return PluralCategory::Other;
    }
    return PluralCategory::Other;
}

std::span<const PluralCategory> PluralCategoriesOf(std::string_view language) {
    using C = PluralCategory;
    // Static storage keeps the returned spans valid after the call.
    static constexpr std::array<C, 2> kOneOther{C::One, C::Other};
    static constexpr std::array<C, 3> kSlavic{C::One, C::Few, C::Many};
    static constexpr std::array<C, 1> kOther{C::Other};
    switch (RuleOf(language)) {
        case Rule::OneOther:
        case Rule::ZeroOneOther: return kOneOther;
        case Rule::EastSlavic:
        case Rule::Polish: return kSlavic;
        case Rule::OtherOnly: return kOther;
    }
    return kOther;
}

std::string_view PluralSuffix(PluralCategory category) {
    switch (category) {
        case PluralCategory::One: return "_one";
        case PluralCategory::Few: return "_few";
        case PluralCategory::Many: return "_many";
        case PluralCategory::Other: return "_other";
    }
    return "_other";
}

}  // namespace BaseModule
