// The main window's Listen & Read page: the text, read all or from the caret, the
// word at the caret, pause and stop.
#include <QAction>

#include "main/ufmain.h"
#include "reading/caretreading.h"
#include "reading/readingmemo.h"
#include "reading/readingtext.h"
#include "shared/codepage.h"
#include "shared/textrules.h"
#include "speech/uuagentclass.h"

// The first two steps run on every page change, with or without an engine. While there is no
// engine, each change also appends the unavailable notice to Memo1 again.
void TfrmMain::PageControl1Change() {
  SaveLesson();
  ResetDrill();
  if (FSpeech)
    GuardSpeech([this] { FSpeech->StopSpeaking(); });
  else
    AddSpeechUnavailableEntry();
}

void TfrmMain::ToolButton24Click() {
  if (!FSpeech) return;
  GuardSpeech([this] {
    if (ToolButton24->isChecked())
      FSpeech->PauseSpeaking();
    else
      FSpeech->ResumeSpeaking();
  });
}

// Pause and word mode are switched off first, so the buttons match the fresh read that follows.
// FReadText holds code page bytes, and CarryOut copies it into the state it plans from.
void TfrmMain::ToolButton33Click() {
  ToolButton24->setChecked(false);
  ToolButton40->setChecked(false);
  FReadText = codepage::FromUnicodeLossy(textrules::Trim(Memo1->CrLfText()).toString());
  SpeakCurrent();
}

void TfrmMain::ToolButton34Click() {
  if (FSpeech) GuardSpeech([this] { FSpeech->StopSpeaking(); });
}

void TfrmMain::ToolButton35Click() {
  ToolButton24->setChecked(false);
  ToolButton40->setChecked(false);
  // Text and caret are taken in the same CR LF form. A position counting one character per line
  // break would fall one short for each line above the caret.
  FReadText = codepage::FromUnicodeLossy(caretreading::TextFromCaret(Memo1->CrLfText(), Memo1->CrLfCaret()));
  SpeakCurrent();
}

void TfrmMain::Memo1MouseDown() {
  if (ToolButton40->isEnabled() && ToolButton40->isChecked()) SpeakWordAtCaret();
}

void TfrmMain::SpeakWordAtCaret() {
  const QString piece = caretreading::WordAtCaret(Memo1->CrLfText(), Memo1->CrLfCaret());
  FReadText = codepage::FromUnicodeLossy(piece);
  // A piece of exactly kMaxWordPiece UTF-16 units is still spoken. A longer one is refused, but by
  // then FReadText already holds it.
  if (piece.size() > caretreading::kMaxWordPiece) {
    ShowMessage(MsgIcon::Error, QStringLiteral("指定した単語が長すぎます。"));
    return;
  }
  SpeakCurrent();
}

bool TfrmMain::LoadReadingText(const QString& path) {
  std::string text;
  const TReadingLoad result = ReadReadingText(path, text, *this);
  // False does not mean that the memo is unchanged. An unreadable file leaves it alone, while any
  // other result except Clean fills it and still returns false.
  if (result == TReadingLoad::Unreadable) return false;
  // The text box keeps "\n" line breaks.
  Memo1->SetReadingText(codepage::ToUnicode(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  return result == TReadingLoad::Clean;
}
