// Figures per day, the difficulty order of a lesson's problems and the CSV export.
#include <gtest/gtest.h>

#include "statistics/historystats.h"
#include "history/historytestutil.h"

namespace {

TEST(DailyFigures, EveryDayOfTheRangeWithAccuracyAndSpeedWherePracticed) {
  const std::vector<TDayTotals> totals = {
      {5, 9, 100, 100, 10.0},  // before the range
      {10, 3, 200, 20, 60.0},  // 180 correct keys in a minute
      {12, 1, 0, 0, 0.0},      // finished by hints alone: no keys, no time
      {13, 2, 50, 5, 0.0},     // keys but no time
  };
  const auto days = DailyFigures(totals, 10, 13);
  ASSERT_EQ(days.size(), 4u);
  EXPECT_EQ(days[0].Day, 10);
  EXPECT_EQ(days[0].Problems, 3);
  EXPECT_DOUBLE_EQ(days[0].Accuracy.value(), 0.9);
  EXPECT_DOUBLE_EQ(days[0].Speed.value(), 180.0);
  EXPECT_EQ(days[1].Problems, 0);
  EXPECT_FALSE(days[1].Accuracy);
  EXPECT_FALSE(days[1].Speed);
  EXPECT_EQ(days[2].Problems, 1);
  EXPECT_FALSE(days[2].Accuracy);
  EXPECT_DOUBLE_EQ(days[3].Accuracy.value(), 0.9);
  EXPECT_FALSE(days[3].Speed);
  EXPECT_TRUE(DailyFigures(totals, 14, 13).empty());
}

TEST(DailyFigures, TheChartedRange) {
  const std::vector<TDayTotals> totals = {{100, 1, 1, 0, 1.0}, {150, 1, 1, 0, 1.0}};
  struct Case {
    const char* name;
    bool allTime;
    std::int32_t today;
    std::vector<TDayTotals> totals;
    std::int32_t first;
  } cases[] = {
      {"last 30 days", false, 200, totals, 171},
      {"all time from the first practice", true, 200, totals, 100},
      {"all time without practice is today", true, 200, {}, 200},
      {"a clock set back never starts after today", true, 90, totals, 90},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstChartedDay(c.allTime, c.today, c.totals), c.first) << c.name;
}

TEST(Difficulty, HardestFirstMatchedByEnglishText) {
  // The lesson as it is now: problem 2 was edited (new text), problem 4 moved up from 5.
  const std::vector<TLessonProblem> lesson = {
      {1, "Easy."}, {2, "Edited now."}, {3, "Hard."}, {4, "Moved."}, {5, "Also hard."}, {6, "Once bad."}};
  const std::vector<TSentenceTotals> totals = {
      {"Easy.", 4, 0, 0},       {"Edited before.", 3, 30, 3},  // no longer in the lesson
      {"Hard.", 2, 6, 2},       // 4 per attempt
      {"Moved.", 1, 1, 0},      // 1 per attempt
      {"Also hard.", 4, 12, 4}, // 4 per attempt, more attempts: before "Hard."
      {"Once bad.", 1, 0, 1},   // 1 per attempt, one attempt: after "Moved." by file order
  };
  const auto ranked = RankByDifficulty(lesson, totals);
  std::vector<std::int32_t> order;
  for (const auto& d : ranked) order.push_back(d.Number);
  EXPECT_EQ(order, (std::vector<std::int32_t>{5, 3, 4, 6, 1, 2}));
  EXPECT_DOUBLE_EQ(ranked[0].PerAttempt(), 4.0);
  EXPECT_EQ(ranked[5].Attempts, 0);  // the edited problem starts afresh

  struct Case {
    const char* name;
    int n;
    std::vector<std::int32_t> numbers;
  } cases[] = {
      {"none", 0, {}},
      {"two", 2, {5, 3}},
      {"more than needed help: only those", 10, {5, 3, 4, 6}},
  };
  for (const Case& c : cases) EXPECT_EQ(HardestProblems(ranked, c.n), c.numbers) << c.name;
}

TEST(Difficulty, TheSameSentenceTwiceInALessonSharesItsHistory) {
  const auto ranked = RankByDifficulty({{1, "Same."}, {2, "Other."}, {3, "Same."}}, {{"Same.", 2, 2, 0}});
  ASSERT_EQ(ranked.size(), 3u);
  EXPECT_EQ(ranked[0].Number, 1);
  EXPECT_EQ(ranked[1].Number, 3);
  EXPECT_EQ(ranked[1].Wrong, 2);
}

// Reads CSV back as a spreadsheet does: fields split at commas outside quotes, a
// doubled quote inside quotes is one quote, records end with CR LF outside quotes.
std::vector<std::vector<std::string>> ReadCsv(const std::string& csv) {
  std::vector<std::vector<std::string>> records(1);
  std::string field;
  bool quoted = false;
  for (std::size_t i = csv.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0; i < csv.size(); ++i) {
    const char c = csv[i];
    if (quoted) {
      if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') field += csv[++i];
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      records.back().push_back(std::move(field));
      field.clear();
    } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
      ++i;
      records.back().push_back(std::move(field));
      field.clear();
      records.emplace_back();
    } else {
      field += c;
    }
  }
  if (records.back().empty()) records.pop_back();
  return records;
}

TEST(HistoryCsv, TextCellsThatASpreadsheetWouldRunAsFormulasAreGuarded) {
  const struct {
    const char* name;
    QString lesson;
    std::string english;
    std::string lessonCell;   // as written
    std::string englishCell;
  } cases[] = {
      {"equals", QStringLiteral("=x.txt"), "=1+2", "'=x.txt", "'=1+2"},
      {"plus and minus", QStringLiteral("+a.txt"), "-2+3", "'+a.txt", "'-2+3"},
      {"at", QStringLiteral("@SUM(A1).txt"), "@cmd", "'@SUM(A1).txt", "'@cmd"},
      {"tab", QStringLiteral("\t=a.txt"), "\t=1", "'\t=a.txt", "'\t=1"},
      {"carriage return, quoted", QStringLiteral("a.txt"), "\r=1", "a.txt", "\"'\r=1\""},
      {"guard and quoting", QStringLiteral("=a,b.txt"), "=HYPERLINK(\"x\")", "\"'=a,b.txt\"",
       "\"'=HYPERLINK(\"\"x\"\")\""},
      {"only at the start", QStringLiteral("a=b.txt"), "1+2=3", "a=b.txt", "1+2=3"},
      {"apostrophe already", QStringLiteral("'a.txt"), "'Tis so.", "'a.txt", "'Tis so."},
      {"empty sentence", QStringLiteral("a.txt"), "", "a.txt", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THistoryRow r = Row(c.lesson, 3, c.english, 4, 0, 0, -1.5);
    r.Time = 1766395800000LL;
    const std::string csv = HistoryCsv({r}, QTimeZone::utc());
    const std::string expected = "\xEF\xBB\xBF"
                                 "日時,レッスン,問題番号,英文,打鍵数,ミス数,ヒント数,秒数,先に読む\r\n"
                                 "2025-12-22 09:30:00," + c.lessonCell + ",3," + c.englishCell + ",4,0,0,-1.50,0\r\n";
    EXPECT_EQ(csv, expected);
    // Read back, every cell is where it was; the guarded ones carry the apostrophe
    // and a negative figure stays a plain number.
    const auto records = ReadCsv(csv);
    ASSERT_EQ(records.size(), 2u);
    ASSERT_EQ(records[1].size(), 9u);
    const std::string lesson = c.lesson.toStdString();
    EXPECT_TRUE(records[1][1] == lesson || records[1][1] == "'" + lesson) << records[1][1];
    EXPECT_TRUE(records[1][3] == c.english || records[1][3] == "'" + c.english) << records[1][3];
    EXPECT_EQ(records[1][7], "-1.50");
  }
}

TEST(HistoryCsv, HeaderRowsQuotingAndCodePage) {
  THistoryRow a = Row("level1/a,b.txt", 2, "He said \"Hi\".", 14, 1, 0, 3.5);
  a.Time = 1766395800000LL;  // 2025-12-22 09:30:00 UTC
  a.ReadFirst = true;
  THistoryRow b = Row("a.txt", 1, "Caf\x83\x65.", 5, 0, 2, 1.0);
  b.Time = 1766395801000LL;
  const std::string csv = HistoryCsv({a, b}, QTimeZone::utc());
  const std::string expected =
      "\xEF\xBB\xBF"
      "日時,レッスン,問題番号,英文,打鍵数,ミス数,ヒント数,秒数,先に読む\r\n"
      "2025-12-22 09:30:00,\"level1/a,b.txt\",2,\"He said \"\"Hi\"\".\",14,1,0,3.50,1\r\n"
      "2025-12-22 09:30:01,a.txt,1,Cafテ.,5,0,2,1.00,0\r\n";
  EXPECT_EQ(csv, expected);
}

}  // namespace
