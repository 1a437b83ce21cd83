/*
 * Works out the statistics window's figures from sums the database supplies. ReadStatistics
 * queries it for totals per day and per sentence, lets FirstChartedDay fix the range, and hands
 * the totals to DailyFigures and RankByDifficulty. HardestProblems relies on the order
 * RankByDifficulty has made. HistoryCsv stands apart and turns single history rows into text.
 */
#include "statistics/historystats.h"

#include <QDateTime>
#include <algorithm>
#include <map>

#include "shared/codepage.h"

std::int32_t FirstChartedDay(bool allTime, std::int32_t today, const std::vector<TDayTotals>& totals) {
  // Both ends count: with today at 100 the first day is 71, which makes 30 days.
  if (!allTime) return today - (kRecentDays - 1);
  // Starting from today gives a single day for empty totals and keeps a total dated later from
  // moving the start past today.
  std::int32_t first = today;
  for (const TDayTotals& t : totals) first = std::min(first, t.Day);
  return first;
}

std::vector<TDayFigures> DailyFigures(const std::vector<TDayTotals>& totals, std::int32_t firstDay,
                                      std::int32_t lastDay) {
  std::vector<TDayFigures> days;
  // A reversed range has to stop here, since a negative count would turn into a huge size in
  // reserve.
  if (lastDay < firstDay) return days;
  days.reserve(static_cast<std::size_t>(lastDay - firstDay + 1));
  for (std::int32_t d = firstDay; d <= lastDay; ++d) days.push_back({d, 0, std::nullopt, std::nullopt});
  for (const TDayTotals& t : totals) {
    if (t.Day < firstDay || t.Day > lastDay) continue;
    TDayFigures& f = days[static_cast<std::size_t>(t.Day - firstDay)];
    f.Problems += t.Problems;
    const std::int64_t correct = t.Keys - t.Wrong;
    // With 200 keys, 10 of them wrong, in 120 seconds, accuracy is 190 / 200 = 0.95 and speed is
    // 190 * 60 / 120 = 95.
    if (t.Keys > 0) f.Accuracy = static_cast<double>(correct) / static_cast<double>(t.Keys);
    if (t.Seconds > 0) f.Speed = static_cast<double>(correct) * 60.0 / t.Seconds;
  }
  return days;
}

std::vector<TProblemDifficulty> RankByDifficulty(const std::vector<TLessonProblem>& problems,
                                                 const std::vector<TSentenceTotals>& totals) {
  std::map<std::string, const TSentenceTotals*> bySentence;
  // The map points into totals, which outlives it; if a sentence occurs twice, the later entry
  // wins.
  for (const TSentenceTotals& t : totals) bySentence[t.English] = &t;
  std::vector<TProblemDifficulty> ranked;
  ranked.reserve(problems.size());
  for (const TLessonProblem& p : problems) {
    TProblemDifficulty d{p.Number, p.English, p.Checked, 0, 0, 0};
    if (auto it = bySentence.find(p.English); it != bySentence.end()) {
      d.Attempts = it->second->Attempts;
      d.Wrong = it->second->Wrong;
      d.Hints = it->second->Hints;
    }
    ranked.push_back(std::move(d));
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const TProblemDifficulty& a, const TProblemDifficulty& b) {
    if ((a.Attempts > 0) != (b.Attempts > 0)) return a.Attempts > 0;
    // Compared as fractions, so that equal rates are equal.
    const double left = static_cast<double>(a.Wrong + a.Hints) * static_cast<double>(b.Attempts);
    // Each side is multiplied by the other's attempts: 3 errors in 4 attempts against 6 in 8 gives
    // 24 on both sides, so the problem with 8 attempts goes first. Two untyped problems give 0 and
    // 0 and fall through to their numbers.
    const double right = static_cast<double>(b.Wrong + b.Hints) * static_cast<double>(a.Attempts);
    if (left != right) return left > right;
    if (a.Attempts != b.Attempts) return a.Attempts > b.Attempts;
    return a.Number < b.Number;
  });
  return ranked;
}

std::vector<std::int32_t> HardestProblems(const std::vector<TProblemDifficulty>& ranked, int n) {
  std::vector<std::int32_t> numbers;
  for (const TProblemDifficulty& d : ranked) {
    // The cast keeps the comparison signed, so a zero or negative n gives an empty list.
    if (static_cast<int>(numbers.size()) >= n) break;
    if (d.Attempts > 0 && d.Wrong + d.Hints > 0) numbers.push_back(d.Number);
  }
  return numbers;
}

namespace {

// A spreadsheet takes a cell that begins with one of these as a formula (a tab or
// CR as the start of one); a leading apostrophe makes it text and is not shown.
bool ReadsAsFormula(const QString& field) {
  if (field.isEmpty()) return false;
  switch (field.front().unicode()) {
    case '=': case '+': case '-': case '@': case '\t': case '\r': return true;
    default: return false;
  }
}

// A text cell is guarded against being run as a formula; the figures the program
// writes itself go as they are, so a negative number stays a number.
enum class TCell { Text, Figure };

void AppendField(std::string& out, const QString& value, TCell cell) {
  // The apostrophe goes in before the quoting test and so ends up inside the quotes: the text =1,2
  // is written as "'=1,2".
  const QString field = cell == TCell::Text && ReadsAsFormula(value) ? QLatin1Char('\'') + value : value;
  const QByteArray utf8 = field.toUtf8();
  if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\r')) &&
      !field.contains(QLatin1Char('\n'))) {
    out.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    return;
  }
  out += '"';
  // Going byte by byte works in UTF-8, where no byte of a multi-byte character equals a quote. A
  // quote in the text is written twice.
  for (char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string HistoryCsv(const std::vector<THistoryRow>& rows, const QTimeZone& zone) {
  std::string out = "\xEF\xBB\xBF";
  const QStringList header = {QStringLiteral("日時"),   QStringLiteral("レッスン"), QStringLiteral("問題番号"),
                              QStringLiteral("英文"),   QStringLiteral("打鍵数"),   QStringLiteral("ミス数"),
                              QStringLiteral("ヒント数"), QStringLiteral("秒数"),     QStringLiteral("先に読む")};
  // Which columns hold a learner's text: the lesson's name and the English sentence.
  const std::vector<TCell> cells = {TCell::Figure, TCell::Text,   TCell::Figure, TCell::Text,  TCell::Figure,
                                    TCell::Figure, TCell::Figure, TCell::Figure, TCell::Figure};
  // The position in fields selects the guard in cells, so the header, cells and each row must keep
  // the same column order.
  auto line = [&out, &cells](const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
      if (i > 0) out += ',';
      AppendField(out, fields[i], cells[static_cast<std::size_t>(i)]);
    }
    out += "\r\n";
  };
  line(header);
  for (const THistoryRow& r : rows) {
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(r.Time, zone);
    line({time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), r.Lesson, QString::number(r.Problem),
          codepage::ToUnicode(r.English), QString::number(r.Keys), QString::number(r.Wrong), QString::number(r.Hints),
          QString::number(r.Seconds, 'f', 2), r.ReadFirst ? QStringLiteral("1") : QStringLiteral("0")});
  }
  return out;
}

TStatistics ReadStatistics(const THistoryDatabase* db, bool allTime, std::int32_t today, const QString& lesson,
                           const std::vector<TLessonProblem>& problems) {
  TStatistics s;
  std::vector<TDayTotals> totals;
  std::vector<TSentenceTotals> sentences;
  // Without a database both lists stay empty: the charted days come out blank and the problems are
  // listed with zero counts.
  if (db) {
    totals = db->DayTotals(allTime ? 0 : today - (kRecentDays - 1));
    if (!lesson.isEmpty()) sentences = db->SentenceTotals(lesson);
  }
  s.Days = DailyFigures(totals, FirstChartedDay(allTime, today, totals), today);
  s.Problems = RankByDifficulty(problems, sentences);
  return s;
}
