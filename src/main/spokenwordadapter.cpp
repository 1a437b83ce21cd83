/*
 * Ties the speech wrapper's progress to the window's texts. TargetFor names the text that speech
 * belongs to and where in it the speech may start; ShowSpokenWord later lights a span there, or
 * clears the light when that text has changed. Lighting a word in the memo clears the drill view's
 * light, and the other way round. Attach registers the tracker with the wrapper and must be called
 * again when the wrapper is replaced.
 */
#include "main/spokenwordadapter.h"

#include <QTextCursor>

#include "drill/drill.h"
#include "drill/drillview.h"
#include "main/ufmain.h"
#include "reading/caretreading.h"
#include "reading/readingmemo.h"
#include "speech/uuagentclass.h"

TSpokenWordAdapter::TSpokenWordAdapter(TfrmMain& w) : w_(w) { Attach(); }

void TSpokenWordAdapter::Attach() {
  if (TAgentClass* speech = w_.Speech()) speech->Progress = &tracker_;
}

TSpokenWordAdapter::~TSpokenWordAdapter() {
  // Unhooks its own tracker only, so that a wrapper that lives on keeps no dangling pointer and a
  // tracker set by another stays.
  if (TAgentClass* speech = w_.Speech(); speech && speech->Progress == &tracker_) speech->Progress = nullptr;
}

QString TSpokenWordAdapter::Current(int place) const {
  switch (place) {
    case kJapaneseRow:
      return w_.Drill().FJapanese;
    case kEnglishRow: {
      // The English row as drawn: one character per byte of the line.
      QString row;
      for (const char c : w_.Drill().FEnglish) row += DisplayChar(c);
      return row;
    }
    case kMemo:
      return w_.ReadingMemo()->toPlainText();
    default:
      return {};
  }
}

std::optional<TSpokenTarget> TSpokenWordAdapter::TargetFor(bool english) {
  TSpokenTarget target;
  if (w_.ListenReadPageShown()) {
    // Read all starts at the text's beginning, the other two at the word of the caret.
    target.Place = kMemo;
    target.Shown = Current(kMemo);
    const int caret = w_.ReadingMemo()->textCursor().position();
    // The word start is reduced by one to give an offset counted from 0; the second entry is the
    // text's beginning.
    target.Starts = {caretreading::FindWordStart(target.Shown, caret) - 1, 0};
    return target;
  }
  if (!w_.Drill().HasLesson()) return std::nullopt;
  target.Place = english ? kEnglishRow : kJapaneseRow;
  target.Shown = Current(target.Place);
  target.Starts = {0};
  return target;
}

void TSpokenWordAdapter::ShowSpokenWord(int place, const QString& shown, TSpokenSpan span) {
  // A text replaced since its speech was queued is not lit.
  if (Current(place) != shown) {
    ClearSpokenWord();
    return;
  }
  if (place == kMemo) {
    w_.DrillView().ClearSpokenWord();
    // An unchanged span is skipped only while a light is really there, so one removed elsewhere is
    // drawn again.
    if (span == memoSpan_ && !w_.ReadingMemo()->extraSelections().isEmpty()) return;
    memoSpan_ = span;
    QTextEdit::ExtraSelection light;
    light.cursor = QTextCursor(w_.ReadingMemo()->document());
    light.cursor.setPosition(span.Start);
    // With Start 4 and Length 3 the cursor selects from position 4 to 7: characters 4, 5 and 6.
    light.cursor.setPosition(span.Start + span.Length, QTextCursor::KeepAnchor);
    light.format.setBackground(TDrillView::SpokenWordColour());
    w_.ReadingMemo()->setExtraSelections({light});
    return;
  }
  if (!w_.ReadingMemo()->extraSelections().isEmpty()) w_.ReadingMemo()->setExtraSelections({});
  memoSpan_ = {};
  w_.DrillView().SetSpokenWord(place == kJapaneseRow ? TDrillView::TSpokenRow::Japanese : TDrillView::TSpokenRow::English,
                              span.Start, span.Length);
}

void TSpokenWordAdapter::ClearSpokenWord() {
  memoSpan_ = {};
  if (!w_.ReadingMemo()->extraSelections().isEmpty()) w_.ReadingMemo()->setExtraSelections({});
  w_.DrillView().ClearSpokenWord();
}
