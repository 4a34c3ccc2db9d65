// Every keyword prompt of the module, from the shipped message file: the prompt shows its
// keywords as the host shows its own ("[Full/Complement] <Full>: "), no two keywords share a
// shortest form, and each keyword typed as shown, in lower case or by its shortest form is taken
// by the host's input as that keyword, through the input call the command uses.
#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/msgfile.h"
#include "draftfixture.h"
#include "keywordprompt.h"
#include "testsupport/process.h"

namespace {

using drafttest::DraftTest;

// How the command asks: a keyword prompt, or a point prompt that also takes keywords.
enum class Asked { Keyword, Point };

struct Prompt {
  const char* command;
  std::string prompt;     // as the command shows it
  std::string list;       // the keyword list in the host's syntax
  Asked asked;
  std::vector<std::string> globals;   // the answers the command reads, when not the keywords
};

// The host's shortest form of a keyword: its leading capitals, or else all its capitals.
std::string shortest(const std::string& word) {
  size_t lead = 0;
  while (lead < word.size() && !std::islower(static_cast<unsigned char>(word[lead]))) ++lead;
  if (lead > 0) return word.substr(0, lead);
  std::string caps;
  for (char c : word)
    if (std::isupper(static_cast<unsigned char>(c))) caps += c;
  return caps;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class KeywordsTest : public DraftTest {
 protected:
  void SetUp() override {
    DraftTest::SetUp();
    ASSERT_TRUE(messages.load((testsupport::env("TORQVANE_SOURCE") + "/data/bin/draftkit.msg").c_str()));
  }
  std::string msg(int number) {
    const char* text = messages.lookup(number);
    EXPECT_NE(text, nullptr) << number;
    return text ? text : "";
  }
  std::string shown(int format, const std::string& list) {
    return tqKeywordPrompt(msg(format).c_str(), list.c_str()).GetString();
  }

  // The answer the command reads after the typed text: the keyword's place in the list, or the
  // global answer text.
  std::string answer(const Prompt& p, const std::string& typed) {
    cad::commandLine().addScript(typed + "\n");
    if (p.asked == Asked::Keyword) {
      int index = 0;
      if (!picks->getKword(p.prompt.c_str(), p.list.c_str(), &index, nullptr, nullptr, 1)) return "refused";
      return std::to_string(index);
    }
    CString keywords;
    picks->parseKeywordPrompt(p.list.c_str(), &keywords, nullptr);
    if (!p.globals.empty()) keywords += " _";
    for (const std::string& g : p.globals) keywords += (" " + g).c_str();
    picks->initGet(0, keywords);
    ads_point at;
    if (picks->getPointEx(nullptr, p.prompt.c_str(), at, 0) != RTKWORD) return "no keyword";
    CString text;
    picks->getLastKeyword(&text);
    if (!p.globals.empty()) return text.GetString();
    return std::to_string(picks->matchKeyword(text, p.list.c_str()));
  }

  CTQMessageFile messages;
};

TEST_F(KeywordsTest, EveryKeywordPromptShowsAndTakesItsKeywords) {
  const std::string yes = msg(31), no = msg(32);
  CString explode;
  explode.Format(msg(35).c_str(), yes.c_str(), no.c_str(), tqShownKeywords(msg(36).c_str()).GetString());
  const std::vector<Prompt> prompts = {
      {"ZIGZAG", shown(5, msg(16)), msg(16), Asked::Point, {}},
      {"MOVEANDROT", shown(14, msg(15)), msg(15), Asked::Point, {}},
      {"MIRROR", shown(77, msg(78)), msg(78), Asked::Keyword, {}},
      {"HATCH single", shown(30, yes + "/<" + no + ">"), yes + "/<" + no + ">", Asked::Keyword, {}},
      {"HATCH crossed", shown(30, no + "/<" + yes + ">"), no + "/<" + yes + ">", Asked::Keyword, {}},
      {"HATCHP points", shown(164, msg(165)), msg(165), Asked::Point, {"_n", "_e", "_r"}},
      {"HATCHP properties", shown(46, msg(163)), msg(163), Asked::Keyword, {}},
      {"EXPLODE", explode.GetString(), msg(36), Asked::Keyword, {}},
      {"BLKCOMP, ADDVIS", shown(38, msg(39)), msg(39), Asked::Keyword, {}},
      {"ARC2CIRCLE", shown(40, msg(41)), msg(41), Asked::Keyword, {}},
  };
  // "[Word/Word] <Word>: " at the end, as the host's own prompts.
  const std::regex hostForm(R"(\[([A-Za-z]+(?:/[A-Za-z]+)*)\](?: <([A-Za-z]+)>)?: $)");
  for (const Prompt& p : prompts) {
    SCOPED_TRACE(std::string(p.command) + ": " + p.prompt);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(p.prompt, m, hostForm));
    std::vector<std::string> words;
    for (size_t start = 0, end; start <= m[1].str().size(); start = end + 1) {
      end = m[1].str().find('/', start);
      if (end == std::string::npos) end = m[1].str().size();
      words.push_back(m[1].str().substr(start, end - start));
    }
    // The keywords shown are the list's, in its order, and the default is one of them.
    std::string plain;
    for (char c : p.list)
      if (c != '<' && c != '>') plain += c;
    EXPECT_EQ(m[1].str(), plain);
    if (m[2].matched) {
      EXPECT_NE(std::find(words.begin(), words.end(), m[2].str()), words.end());
    }
    for (size_t i = 0; i < words.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        EXPECT_NE(shortest(words[i]), shortest(words[j])) << words[i] << " and " << words[j] << " share a shortcut";
    for (size_t i = 0; i < words.size(); ++i) {
      const std::string want = p.globals.empty() ? std::to_string(i + 1) : p.globals[i];
      for (const std::string& typed : {words[i], lower(words[i]), shortest(words[i])})
        EXPECT_EQ(answer(p, typed), want) << "typed " << typed;
    }
  }
}

// The hatch manager's property prompt takes the letters L, A, S, D and H, as menus and scripts
// send them, and every button of its option toolbar layout sends an answer the prompt takes.
TEST_F(KeywordsTest, HatchPropertiesTakeTheirLettersAndTheToolbarsAnswers) {
  const Prompt p = {"HATCHP properties", shown(46, msg(163)), msg(163), Asked::Keyword, {}};
  const char* const letters[] = {"L", "A", "S", "D", "H"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(answer(p, letters[i]), std::to_string(i + 1)) << "typed " << letters[i];
    EXPECT_EQ(answer(p, lower(letters[i])), std::to_string(i + 1)) << "typed " << lower(letters[i]);
  }
  // The first answer of each button, up to its first Enter (";").
  std::istringstream layout(testsupport::readText(testsupport::env("TORQVANE_SOURCE") + "/data/bin/option.mnu"));
  std::vector<std::string> sent;
  bool inSection = false;
  for (std::string line; std::getline(layout, line);) {
    if (line.rfind("***", 0) == 0) inSection = line == "***HATCHMANPROP";
    const size_t close = line.find(']');
    if (!inSection || line.empty() || line[0] != '[' || close == std::string::npos) continue;
    const std::string action = line.substr(close + 1);
    if (!action.empty()) sent.push_back(action.substr(0, action.find(';')));
  }
  const std::vector<std::string> expected = {"S", "D", "L", "A", "H", "H", "H", "H", "H", "H"};
  EXPECT_EQ(sent, expected);
  for (const std::string& typed : sent) EXPECT_NE(answer(p, typed), "refused") << "sent " << typed;
}

}  // namespace
