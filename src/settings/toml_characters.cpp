#include "settings/toml_characters.h"

#include <array>
#include <vector>

#include "numbers/message_text.h"

namespace uf {
namespace {

// What the text can hold next, outside strings and comments, as TOML's grammar has it. A quote
// opens a string only where a key or a value starts; anything the grammar does not allow makes
// the rest "unknown", where no quote opens a string nor "#" a comment (the parser stops at its
// first fault, so what follows one needs no reading).
enum class Next { key, headerKey, afterKey, value, afterValue, unknown };

// The ASCII characters the grammar tells apart outside strings and comments (blanks, line ends
// and "#" are read before the table).
enum class Class {
    quote,
    bareKey,
    dot,
    equals,
    openBracket,
    closeBracket,
    openBrace,
    closeBrace,
    comma,
    other
};

// Where in the nesting the scanner stands: the innermost open array or inline table, and
// whether it is inside a table header.
enum class Context { any, topLevel, inHeader, notInHeader, inArray, inInlineTable };

enum class Action {
    readKeyString,    // a quoted key, then afterKey
    readValueString,  // a quoted value, then afterValue
    skipBareKey,
    openHeader,   // "[" or "[[" at the top level
    closeHeader,  // "]" or "]]"
    open,         // "[" or "{" pushed
    close,        // the innermost "[" or "{" popped
    skipBareValue,
    step,  // one character
};

struct Rule {
    Next from;
    Class what;
    Context when;
    Action action;
    Next to;
};

// The grammar's moves, tried in order: the first rule of the state for the character's class
// whose context holds. A character no rule takes makes the rest unknown.
constexpr std::array rules = {
    Rule{Next::key, Class::quote, Context::any, Action::readKeyString, Next::afterKey},
    Rule{Next::key, Class::bareKey, Context::any, Action::skipBareKey, Next::afterKey},
    Rule{Next::key, Class::openBracket, Context::topLevel, Action::openHeader, Next::headerKey},
    Rule{Next::key, Class::closeBrace, Context::inInlineTable, Action::close, Next::afterValue},
    Rule{Next::headerKey, Class::quote, Context::any, Action::readKeyString, Next::afterKey},
    Rule{Next::headerKey, Class::bareKey, Context::any, Action::skipBareKey, Next::afterKey},
    Rule{Next::afterKey, Class::dot, Context::inHeader, Action::step, Next::headerKey},
    Rule{Next::afterKey, Class::dot, Context::notInHeader, Action::step, Next::key},
    Rule{Next::afterKey, Class::equals, Context::notInHeader, Action::step, Next::value},
    Rule{Next::afterKey, Class::closeBracket, Context::inHeader, Action::closeHeader,
         Next::afterValue},
    Rule{Next::value, Class::quote, Context::any, Action::readValueString, Next::afterValue},
    Rule{Next::value, Class::openBracket, Context::any, Action::open, Next::value},
    Rule{Next::value, Class::openBrace, Context::any, Action::open, Next::key},
    // An empty array, or a comma at its end.
    Rule{Next::value, Class::closeBracket, Context::inArray, Action::close, Next::afterValue},
    // A bare value (a number, a date, a boolean) starts with anything else but these.
    Rule{Next::value, Class::bareKey, Context::any, Action::skipBareValue, Next::afterValue},
    Rule{Next::value, Class::dot, Context::any, Action::skipBareValue, Next::afterValue},
    Rule{Next::value, Class::other, Context::any, Action::skipBareValue, Next::afterValue},
    Rule{Next::afterValue, Class::comma, Context::inArray, Action::step, Next::value},
    Rule{Next::afterValue, Class::comma, Context::inInlineTable, Action::step, Next::key},
    Rule{Next::afterValue, Class::closeBracket, Context::inArray, Action::close, Next::afterValue},
    Rule{Next::afterValue, Class::closeBrace, Context::inInlineTable, Action::close,
         Next::afterValue},
};

// The four kinds of string, the longer openers first: each one's opening (and closing) quotes,
// whether a backslash escapes in it and whether it may hold line ends.
struct StringKind {
    std::string_view quotes;
    bool escapes;
    bool multiLine;
};
constexpr std::array stringKinds = {
    StringKind{"\"\"\"", true, true},
    StringKind{"'''", false, true},
    StringKind{"\"", true, false},
    StringKind{"'", false, false},
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

bool isBareKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// Where a bare value ends, as toml++ looks ahead for it.
bool endsBareValue(char c) {
    return isBlank(c) || c == '\n' || c == ']' || c == '}' || c == ',' || c == '#';
}

Class classOf(char c) {
    switch (c) {
        case '"':
        case '\'':
            return Class::quote;
        case '.':
            return Class::dot;
        case '=':
            return Class::equals;
        case '[':
            return Class::openBracket;
        case ']':
            return Class::closeBracket;
        case '{':
            return Class::openBrace;
        case '}':
            return Class::closeBrace;
        case ',':
            return Class::comma;
        default:
            return isBareKeyCharacter(c) ? Class::bareKey : Class::other;
    }
}

const std::string outside = "a character beyond ASCII outside a string or comment";
const std::string notUtf8 = "bytes that are not UTF-8";

// The scanner over one text: where it is, the line, what may come next and the nesting.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {
        i_ = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;  // a byte order mark
    }

    std::string run(std::size_t& line) {
        std::string problem = scan();
        line = line_;
        return problem;
    }

  private:
    std::string scan() {
        while (i_ < text_.size()) {
            const char c = text_[i_];
            if (beyondAscii(i_))
                return utf8CharacterLength(text_.substr(i_)) == 0 ? notUtf8 : outside;
            if (isBlank(c)) {
                ++i_;
            } else if (c == '#' && next_ != Next::unknown) {
                if (std::string problem = skipComment(); !problem.empty())
                    return problem;
            } else if (c == '\n') {
                endLine();
            } else if (const Rule* rule = ruleFor(classOf(c)); rule == nullptr) {
                next_ = Next::unknown;  // from now on no quote opens a string
                ++i_;
            } else if (std::string problem = take(*rule); !problem.empty()) {
                return problem;
            }
        }
        return "";
    }

    bool beyondAscii(std::size_t k) const { return static_cast<unsigned char>(at(k)) >= 0x80; }
    char at(std::size_t k) const { return k < text_.size() ? text_[k] : '\0'; }
    bool startsWith(std::string_view s) const { return text_.substr(i_, s.size()) == s; }

    bool holds(Context when) const {
        switch (when) {
            case Context::any:
                return true;
            case Context::topLevel:
                return open_.empty() && !header_;
            case Context::inHeader:
                return header_;
            case Context::notInHeader:
                return !header_;
            case Context::inArray:
                return !open_.empty() && open_.back() == '[';
            case Context::inInlineTable:
                return !open_.empty() && open_.back() == '{';
        }
        return false;
    }

    const Rule* ruleFor(Class what) const {
        for (const Rule& rule : rules)
            if (rule.from == next_ && rule.what == what && holds(rule.when))
                return &rule;
        return nullptr;
    }

    // A comment, to the line's end: any UTF-8 in it.
    std::string skipComment() {
        while (i_ < text_.size() && text_[i_] != '\n') {
            const std::size_t length = beyondAscii(i_) ? utf8CharacterLength(text_.substr(i_)) : 1;
            if (length == 0)
                return notUtf8;
            i_ += length;
        }
        return "";
    }

    void endLine() {
        ++line_;
        ++i_;
        if (!open_.empty()) {
            if (open_.back() == '{')
                next_ = Next::unknown;  // an inline table is one line
        } else if (next_ == Next::afterValue || next_ == Next::key) {
            next_ = Next::key;
        } else {
            next_ = Next::unknown;
        }
    }

    std::string take(const Rule& rule) {
        next_ = rule.to;
        switch (rule.action) {
            case Action::readKeyString:
            case Action::readValueString:
                return readString(rule.to);
            case Action::skipBareKey:
                while (isBareKeyCharacter(at(i_)))
                    ++i_;
                break;
            case Action::openHeader:
                header_ = true;
                i_ += startsWith("[[") ? 2 : 1;
                break;
            case Action::closeHeader:
                header_ = false;
                i_ += startsWith("]]") ? 2 : 1;
                break;
            case Action::open:
                open_.push_back(text_[i_++]);
                break;
            case Action::close:
                open_.pop_back();
                ++i_;
                break;
            case Action::skipBareValue:
                return skipBareValue();
            case Action::step:
                ++i_;
                break;
        }
        return "";
    }

    // A bare value, to its end; quotes and brackets in it are part of it. A date and a time may
    // have a blank between them.
    std::string skipBareValue() {
        const std::size_t start = i_;
        while (i_ < text_.size() && !endsBareValue(text_[i_])) {
            if (beyondAscii(i_))
                return utf8CharacterLength(text_.substr(i_)) == 0 ? notUtf8 : outside;
            ++i_;
            if (i_ - start == 10 && at(i_) == ' ' && at(start + 4) == '-' && at(start + 7) == '-' &&
                at(i_ + 1) >= '0' && at(i_ + 1) <= '9')
                ++i_;
        }
        return "";
    }

    // Reads the string that starts at the scanner, up to its closing quotes, and goes on with
    // `after`; "" or the problem.
    std::string readString(Next after) {
        const StringKind* kind = &stringKinds.back();
        for (const StringKind& k : stringKinds) {
            if (startsWith(k.quotes)) {
                kind = &k;
                break;
            }
        }
        const char quote = kind->quotes.front();
        i_ += kind->quotes.size();
        while (i_ < text_.size()) {
            const char c = text_[i_];
            if (beyondAscii(i_)) {
                const std::size_t length = utf8CharacterLength(text_.substr(i_));
                if (length == 0)
                    return notUtf8;
                i_ += length;
            } else if (c == '\n') {
                ++line_;
                ++i_;
                if (!kind->multiLine) {
                    next_ = Next::unknown;  // the parser refuses a string cut by a line end
                    return "";
                }
            } else if (c == '\\' && kind->escapes) {
                if (std::string problem = skipEscape(*kind); !problem.empty())
                    return problem;
            } else if (startsWith(kind->quotes)) {
                i_ += kind->quotes.size();
                // Up to two more quotes belong to a multi-line string's end.
                for (int extra = 0; kind->multiLine && extra < 2 && at(i_) == quote; ++extra)
                    ++i_;
                next_ = after;
                return "";
            } else {
                ++i_;
            }
        }
        next_ = Next::unknown;
        return "";
    }

    // A backslash and what it escapes; in a multi-line string a line-ending backslash and the
    // blanks and line ends it skips, up to the next character, which must be ASCII.
    std::string skipEscape(const StringKind& kind) {
        ++i_;
        if (beyondAscii(i_))
            return "a character beyond ASCII after a backslash";
        if (kind.multiLine && (isBlank(at(i_)) || at(i_) == '\n')) {
            while (i_ < text_.size() && (isBlank(text_[i_]) || text_[i_] == '\n'))
                line_ += text_[i_++] == '\n' ? 1 : 0;
            if (beyondAscii(i_))
                return "a character beyond ASCII after a line-ending backslash";
        } else if (i_ < text_.size() && text_[i_] != '\n') {
            ++i_;  // the escaped character: a quote does not end the string
        }
        return "";
    }

    std::string_view text_;
    std::size_t i_ = 0;
    std::size_t line_ = 1;
    Next next_ = Next::key;
    std::vector<char> open_;  // the arrays '[' and inline tables '{' that are open
    bool header_ = false;     // inside "[table]" or "[[table]]"
};

}  // namespace

std::string tomlCharacterProblem(std::string_view text, std::size_t& line) {
    return Scanner(text).run(line);
}

}  // namespace uf
