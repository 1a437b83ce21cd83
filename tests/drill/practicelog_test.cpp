// What the drill reports of a problem typed to its end, and check marks set on
// several problems at once.
#include "drillfixture.h"

namespace {

void TypeInto(TDrill& drill, std::string_view keys) {
  for (char c : keys) drill.TypeCharacter(c);
}

class RecordingPracticeLog : public IPracticeLog {
 public:
  void ProblemFinished(const TFinishedProblem& problem) override { finished.push_back(problem); }
  std::vector<TFinishedProblem> finished;
};

class PracticeLogTest : public DrillFixture {
 protected:
  void SetUp() override {
    DrillFixture::SetUp();
    drill.SetPracticeLog(&practice);
    // Every judged key is 250 ms after the one before.
    drill.SetClock([this] { return clock += 250; });
  }
  QString LoadThree() {
    host.englishShown = false;
    return Load({{QStringLiteral("これはペンです。"), "This is a pen.", ""},
                 {QStringLiteral("はい。"), "Yes.", ""},
                 {QStringLiteral("三番目。"), "Three.", "0,0,5,7,8"}});
  }
  std::int64_t clock = 0;
  RecordingPracticeLog practice;
};

TEST_F(PracticeLogTest, TypedKeysWrongKeysHintsAndTimeOfOneAttempt) {
  struct Case {
    const char* name;
    std::function<void(TDrill&)> act;
    int keys, wrong, hints;
    double seconds;
  };
  const std::vector<Case> cases = {
      {"typed through", [](TDrill& d) { TypeInto(d, "Yes."); }, 4, 0, 0, 0.75},
      // Backspace and a wrong letter are keys; the case of a letter does not matter.
      {"with wrong keys", [](TDrill& d) { TypeInto(d, "y\bxes."); }, 6, 2, 0, 1.25},
      // One-word sentence: each hint supplies one character, which is no key.
      {"hinted then typed", [](TDrill& d) { d.GiveHint(); d.GiveHint(); TypeInto(d, "s."); }, 2, 0, 2, 0.75},
      {"finished by a hint", [](TDrill& d) { TypeInto(d, "Yes"); d.GiveHint(); }, 3, 0, 1, 0.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = LoadThree();
    drill.NextProblem();
    practice.finished.clear();
    c.act(drill);
    ASSERT_EQ(practice.finished.size(), 1u);
    const TFinishedProblem& p = practice.finished[0];
    EXPECT_EQ(p.LessonFile, path);
    EXPECT_EQ(p.ProblemNumber, 2);
    EXPECT_EQ(p.English, "Yes.");
    EXPECT_EQ(p.KeysTyped, c.keys);
    EXPECT_EQ(p.WrongKeys, c.wrong);
    EXPECT_EQ(p.Hints, c.hints);
    EXPECT_DOUBLE_EQ(p.Seconds, c.seconds);
    EXPECT_FALSE(p.ReadFirst);
  }
}

TEST_F(PracticeLogTest, OneReportPerAttemptAndNoneForUnfinishedOrLateKeys) {
  host.readFirst = true;
  LoadThree();
  // Word hints count once each, the blank a hint supplies before a word included.
  drill.GiveHint();
  Type("is a pen.");
  Type("xyz");  // after the end: nothing
  ASSERT_EQ(practice.finished.size(), 1u);
  EXPECT_EQ(practice.finished[0].Hints, 1);
  EXPECT_EQ(practice.finished[0].KeysTyped, 9);
  EXPECT_TRUE(practice.finished[0].ReadFirst);
  // Space starts the problem again: the second attempt is counted afresh.
  Type(" This is a pen.");
  ASSERT_EQ(practice.finished.size(), 2u);
  EXPECT_EQ(practice.finished[1].KeysTyped, 14);
  EXPECT_EQ(practice.finished[1].Hints, 0);
  // Half typed, then left: nothing; the next problem starts its own count.
  drill.NextProblem();
  Type("Ye");
  drill.NextProblem();
  Type("Three.");
  ASSERT_EQ(practice.finished.size(), 3u);
  EXPECT_EQ(practice.finished[2].ProblemNumber, 3);
  EXPECT_EQ(practice.finished[2].KeysTyped, 6);
}

TEST_F(PracticeLogTest, ShuffledOrderReportsThePlaceInTheFile) {
  host.shuffle = true;
  LoadThree();
  const std::int32_t number = drill.FLesson.FOrder[0].LineIndex / 3 + 1;
  Type(drill.FEnglish);
  ASSERT_EQ(practice.finished.size(), 1u);
  EXPECT_EQ(practice.finished[0].ProblemNumber, number);
}

TEST_F(PracticeLogTest, CheckMarksOnSeveralProblemsGoThroughTheRecords) {
  LoadThree();
  drill.GiveHint();  // counted in the figures, not yet written back
  log.clear();
  // 3 holds 5 in its third figure: it becomes 1; 9 and 0 are no problems.
  EXPECT_EQ(drill.SetCheckMarks({1, 3, 9, 0}), 2);
  EXPECT_EQ(Record(0), "0,1,1,0,0");  // the current one, with its hint, as F5 writes it
  EXPECT_EQ(drill.Figures[2], 1);
  EXPECT_TRUE(log.contains(QStringLiteral("checked 1")));
  EXPECT_EQ(drill.FLesson.FLines[5], "");
  EXPECT_EQ(drill.FLesson.FLines[8], "0,0,1,7,8");
  // Marked already: nothing more.
  EXPECT_EQ(drill.SetCheckMarks({1, 3}), 0);
  ASSERT_TRUE(drill.SaveLesson());
  EXPECT_EQ(folder.read(QStringLiteral("lesson.txt")),
            Sjis(QStringLiteral("これはペンです。")) + "\r\nThis is a pen.\r\n0,1,1,0,0\r\n" + Sjis(QStringLiteral("はい。")) +
                "\r\nYes.\r\n\r\n" + Sjis(QStringLiteral("三番目。")) + "\r\nThree.\r\n0,0,1,7,8\r\n");
}

}  // namespace
