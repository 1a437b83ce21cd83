#pragma once
// What the drill tells about every problem typed to its end, for a practice history
// kept beside the lesson files. The drill calls it on the key that finishes the
// sentence, so an implementation must return at once.

#include <QString>
#include <cstdint>
#include <string>

struct TFinishedProblem {
  QString LessonFile;             // full path of the lesson file
  std::int32_t ProblemNumber = 0; // 1-based place of the problem in the file
  std::string English;            // the English line, as in the file
  std::int32_t KeysTyped = 0;     // keys the learner typed into the sentence (hinted characters are not keys)
  std::int32_t WrongKeys = 0;     // of those, the wrong ones
  std::int32_t Hints = 0;         // hints that supplied characters
  double Seconds = 0;             // from the first key (typed or hinted) to the one that finished
  bool ReadFirst = false;         // "先に読む" was down
};

class IPracticeLog {
 public:
  virtual ~IPracticeLog() = default;
  virtual void ProblemFinished(const TFinishedProblem& problem) = 0;
};
