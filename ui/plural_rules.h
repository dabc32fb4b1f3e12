// Plural rules: which form of a counted word a language uses for a whole
// number ("1 coin", "2 coins"; Russian "1 монета", "2 монеты", "5 монет").
// The rules are those of the languages the game ships, by the system
// language names of engine::Device; a language not listed counts like
// English.
//
// Tables carry one key per form the language needs, the form's suffix after
// the base key: "coins_one", "coins_few", "coins_many", "coins_other".
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace BaseModule {

enum class PluralCategory { One, Few, Many, Other };

PluralCategory PluralCategoryFor(std::string_view language, long long count);
// The forms `language` distinguishes, in the order above.
std::span<const PluralCategory> PluralCategoriesOf(std::string_view language);
// "_one", "_few", "_many", "_other".
std::string_view PluralSuffix(PluralCategory category);

}  // namespace BaseModule
