// Every option a host command's prompt offers is taken. The walk runs each host command over a
// small drawing and answers each prompt it reaches with every keyword the prompt shows ("[A/B]")
// and with one plain answer of the kind the prompt asks for, prompt by prompt, until the command
// ends or the depth runs out; a shown keyword answered with a refusal that the option is not
// there (or that it is no keyword, or no name there is) fails the walk, naming the answers that led
// to it. TORQ_WALK_PROMPTS=1 prints each prompt walked and the answers that led there.
#include <cstdlib>
#include <deque>
#include <iostream>
#include <set>
#include <sstream>

#include "cad/commands.h"
#include "editor_fixture.h"

namespace {

using editortest::EditorTest;

// What the host says when it will not take an option, or when a shown keyword is no keyword.
const char* const kRefusals[] = {"not available", "not supported", "not built", "Only whole",
                                 "Invalid option keyword.", "Point or option keyword required."};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The keywords a prompt shows in its last "[...]", as typed: the first word of each.
std::vector<std::string> shownKeywords(const std::string& prompt) {
  std::vector<std::string> out;
  const size_t open = prompt.rfind('['), close = prompt.rfind(']');
  if (open == std::string::npos || close == std::string::npos || close < open) return out;
  std::istringstream items(prompt.substr(open + 1, close - open - 1));
  for (std::string item; std::getline(items, item, '/');) {
    std::istringstream words(item);
    std::string first;
    if (words >> first) out.push_back(first);
  }
  return out;
}

// A plain answer of the kind the prompt asks for; points differ with the depth so that each
// point of a figure is another.
std::string plainAnswer(const std::string& prompt, size_t depth) {
  static const char* const points[] = {"10,10", "40,10", "25,30", "60,45", "15,55", "70,5", "35,70", "80,80"};
  std::string p;
  for (char c : prompt) p += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (contains(p, "select objects")) return "ALL\n";
  if (contains(p, "select")) return "50,0";  // on the drawing's line
  if (contains(p, "angle") || contains(p, "rotation")) return "30";
  if (contains(p, "point") || contains(p, "center") || contains(p, "corner") || contains(p, "endpoint") ||
      contains(p, "vertex"))
    return points[depth % std::size(points)];
  if (contains(p, "distance") || contains(p, "radius") || contains(p, "diameter") || contains(p, "height") ||
      contains(p, "length") || contains(p, "width") || contains(p, "offset") || contains(p, "scale") ||
      contains(p, "number"))
    return "5";
  if (contains(p, "name")) return "W1";
  return "";
}

class OfferedOptionsTest : public EditorTest {
 protected:
  // Runs the command with the answers on a fresh drawing and gives the prompt the input ended
  // at ("" when the command ended before), and the transcript.
  std::string walkTo(const std::string& command, const std::vector<std::string>& answers, std::string& said) {
    cad::closeAllDocuments();
    cad::resetEditorState();
    doc = cad::newDocument("Test.dwg");
    db = doc->database();
    line(0, 0, 100, 0);
    circle(50, 50, 10);
    cad::commandLine().clearTranscript();
    std::string text = command;
    for (const std::string& a : answers) text += "\n" + a;
    run(text + "\n");
    said = transcript();
    const size_t cancel = said.rfind("*Cancel*");
    if (cancel == std::string::npos) return "";
    const size_t start = said.rfind('\n', cancel);
    return said.substr(start == std::string::npos ? 0 : start + 1, cancel - (start == std::string::npos ? 0 : start + 1));
  }
};

TEST_F(OfferedOptionsTest, EveryShownKeywordIsTaken) {
  const size_t kDepth = 7, kRunsPerCommand = 120;
  static const std::set<std::string> skipped = {"QUIT", "EXIT"};
  size_t commands = 0, prompts = 0;
  for (const cad::CommandEntry& entry : cad::allCommands()) {
    if (entry.source != cad::CommandEntry::Host || skipped.count(entry.name)) continue;
    ++commands;
    std::set<std::string> seen;  // prompts already expanded
    std::deque<std::pair<std::vector<std::string>, bool>> paths{{{}, false}};  // answers, last is a keyword
    size_t runs = 0;
    while (!paths.empty() && runs < kRunsPerCommand) {
      auto [path, keyword] = paths.front();
      paths.pop_front();
      std::string said;
      const std::string prompt = walkTo(entry.name, path, said);
      ++runs;
      std::string trail = entry.name;
      for (const std::string& a : path) trail += " | " + a;
      if (keyword) {
        // What was said after the keyword: no refusal, nor the keyword taken for a name that is
        // not there ("?" at a name prompt).
        const std::string& kw = path.back();
        const size_t echo = said.rfind(": " + kw + "\n");
        const std::string reply = echo == std::string::npos ? said : said.substr(echo);
        for (const char* refusal : kRefusals)
          EXPECT_FALSE(contains(reply, refusal)) << "after " << trail << ":\n" << said;
        EXPECT_FALSE(contains(reply, "\"" + kw + "\"") || contains(reply, " " + kw + " not found"))
            << "after " << trail << ":\n" << said;
      }
      if (prompt.empty() || path.size() >= kDepth || !seen.insert(prompt).second) continue;
      ++prompts;
      if (std::getenv("TORQ_WALK_PROMPTS")) std::cout << trail << " => " << prompt << "\n";
      for (const std::string& kw : shownKeywords(prompt)) {
        path.push_back(kw);
        paths.push_back({path, true});
        path.pop_back();
      }
      path.push_back(plainAnswer(prompt, path.size()));
      paths.push_back({path, false});
    }
  }
  EXPECT_GT(commands, 50u);
  EXPECT_GT(prompts, 200u);  // the walk goes past the first prompts
  std::cout << commands << " commands, " << prompts << " prompts walked\n";
}

}  // namespace
