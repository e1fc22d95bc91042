#pragma once
// The casing rules of one culture (tr-TR, en-US, ...): upper, lower and title case of UTF-8 text,
// done with ICU so that Turkish keeps its dotted and dotless i apart (i <-> İ, ı <-> I). The C
// library has no Turkish locale on our machines, so nothing here goes through <locale>.
#include <optional>
#include <string>

namespace okey {

class TextInfo {
  public:
    // The rules of the culture with this BCP 47 name ("tr-TR", "en-US"). Empty when the name is
    // not a well-formed tag of a known language.
    static std::optional<TextInfo> Create(const std::string& cultureName);
    // Root (language-neutral) rules; used until a culture has been chosen.
    static TextInfo Invariant();

    const std::string& CultureName() const { return cultureName_; }

    std::string ToUpper(const std::string& text) const;
    std::string ToLower(const std::string& text) const;
    // First letter of every word in upper case, the rest in lower case; a word written wholly in
    // capitals (an acronym such as "OKEY") is left as it stands. Words are runs of letters, marks
    // and digits, with an apostrophe inside a word kept in it ("istanbul'da" -> "İstanbul'da").
    std::string ToTitleCase(const std::string& text) const;

  private:
    TextInfo(std::string cultureName, std::string icuLocale)
        : cultureName_(std::move(cultureName)), icuLocale_(std::move(icuLocale)) {}

    std::string cultureName_;  // as asked for, e.g. "tr-TR"
    std::string icuLocale_;    // ICU's id, e.g. "tr_TR"; "" is the root locale
};

}  // namespace okey
