/*
 * Describes the main window's tool buttons as one constant table, a row for each button or
 * separator, grouped by bar number 1 to 3. A row ties a button member of TfrmMain to its name,
 * texts, picture, group and click handler. The handlers receive the window as a parameter, so the
 * table itself holds no window. Some buttons share a handler: ToolButton8 and ToolButton37 both
 * end in ToolButton8Click, and the three ReadMode buttons call ToolButton9Click with their action,
 * which tells them apart.
 */
#include "main/maintools.h"

#include "main/ufmain.h"

namespace {

using P = ToolPicture;
using G = TToolGroup;

// A separator is a row with a bar number but no button, texts or handler; P::Exit and false only
// fill the remaining fields. Separator(2) gives {2, nullptr, ...}, so code that walks the table
// has to test the button pointer before using it.
constexpr TToolDef Separator(int bar) { return {bar, nullptr, nullptr, nullptr, nullptr, P::Exit, false, G::None, nullptr}; }

}  // namespace

// Handlers, by the names the program has always used.
#define CLICK(call) [](TfrmMain& w, QAction* a) { (void)a; w.call; }

// Inside the window's friend: the table names its private buttons and handlers.
std::span<const TToolDef> MainToolTable() {
  // Static, because the returned span only points at the rows and they have to outlive the call.
  // The handler is null for ToolButton21, ToolButton22, ToolButton3 and ToolButton40 too, not just
  // for separators, so it needs a test before a call. The fifth field is null everywhere but in
  // ToolButton2's row. CLICK pastes its argument behind "w.", so the "a" in
  // CLICK(ToolButton1Click(a)) is the lambda's own action parameter.
  static const TToolDef kTools[] = {
    {1, &TfrmMain::ToolButton1, "ToolButton1", "英文表示", nullptr, P::ShowEnglish, true, G::None, CLICK(ToolButton1Click(a))},
    {1, &TfrmMain::ToolButton10, "ToolButton10", "和文表示", nullptr, P::ShowJapanese, true, G::None, CLICK(ToolButton1Click(a))},
    Separator(1),
    {1, &TfrmMain::ToolButton9, "ToolButton9", "英文読み上げ", nullptr, P::ReadEnglish, true, G::ReadMode, CLICK(ToolButton9Click(a))},
    {1, &TfrmMain::ToolButton2, "ToolButton2", "和文読み上げ", "日本語読み上げ", P::ReadJapanese, true, G::ReadMode, CLICK(ToolButton9Click(a))},
    {1, &TfrmMain::ToolButton19, "ToolButton19", "読まない", nullptr, P::ReadNone, true, G::ReadMode, CLICK(ToolButton9Click(a))},
    Separator(1),
    {1, &TfrmMain::ToolButton21, "ToolButton21", "先に読む", nullptr, P::ReadBefore, true, G::ReadTiming, nullptr},
    {1, &TfrmMain::ToolButton22, "ToolButton22", "後で読む", nullptr, P::ReadAfter, true, G::ReadTiming, nullptr},
    Separator(1),
    {1, &TfrmMain::ToolButton8, "ToolButton8", "終了", nullptr, P::Exit, false, G::None, CLICK(ToolButton8Click())},
    {1, &TfrmMain::ToolButton29, "ToolButton29", "ヘルプ", nullptr, P::Help, false, G::None, CLICK(ToolButton29Click())},
    {1, &TfrmMain::ToolButton31, "ToolButton31", "バージョン情報", nullptr, P::About, false, G::None, CLICK(ToolButton31Click())},

    {2, &TfrmMain::ToolButton6, "ToolButton6", "← 戻る", nullptr, P::Back, false, G::None, CLICK(ToolButton6Click())},
    {2, &TfrmMain::ToolButton7, "ToolButton7", "進む →", nullptr, P::Forward, false, G::None, CLICK(ToolButton7Click())},
    {2, &TfrmMain::ToolButton3, "ToolButton3", "入れ替え", nullptr, P::Shuffle, true, G::None, nullptr},
    Separator(2),
    {2, &TfrmMain::ToolButton4, "ToolButton4", "ヒント表示 F2", nullptr, P::Hint, false, G::None, CLICK(ToolButton4Click())},
    {2, &TfrmMain::ToolButton5, "ToolButton5", "和文読み上げ F3", nullptr, P::SpeakJapanese, false, G::None, CLICK(ToolButton5Click())},
    {2, &TfrmMain::ToolButton26, "ToolButton26", "英文読み上げ F4", nullptr, P::SpeakEnglish, false, G::None, CLICK(ToolButton26Click())},
    {2, &TfrmMain::ToolButton12, "ToolButton12", "チェック F5", nullptr, P::Check, false, G::None, CLICK(ToolButton12Click())},
    Separator(2),
    {2, &TfrmMain::ToolButton43, "ToolButton43", "チェックマージ", nullptr, P::CheckMerge, false, G::None, CLICK(ToolButton43Click())},
    {2, &TfrmMain::ToolButton16, "ToolButton16", "設定", nullptr, P::Options, false, G::None, CLICK(ToolButton16Click())},
    {2, &TfrmMain::ToolButton18, "ToolButton18", "エディタ", nullptr, P::Editor, false, G::None, CLICK(ToolButton18Click())},
    Separator(2),
    {2, &TfrmMain::ToolButton45, "ToolButton45", "今日の復習 F6", nullptr, P::Review, false, G::None, CLICK(ToolButton45Click())},
    {2, &TfrmMain::ToolButton44, "ToolButton44", "学習記録", nullptr, P::History, false, G::None, CLICK(ToolButton44Click())},

    {3, &TfrmMain::ToolButton24, "ToolButton24", "一時停止・再開", nullptr, P::Pause, true, G::None, CLICK(ToolButton24Click())},
    Separator(3),
    {3, &TfrmMain::ToolButton34, "ToolButton34", "停止", nullptr, P::Stop, false, G::None, CLICK(ToolButton34Click())},
    Separator(3),
    {3, &TfrmMain::ToolButton33, "ToolButton33", "読み上げ", nullptr, P::ReadAll, false, G::None, CLICK(ToolButton33Click())},
    {3, &TfrmMain::ToolButton35, "ToolButton35", "キャレット位置から読む", nullptr, P::ReadFromCaret, false, G::None, CLICK(ToolButton35Click())},
    {3, &TfrmMain::ToolButton40, "ToolButton40", "キャレット位置の単語読み上げ", nullptr, P::WordAtCaret, true, G::None, nullptr},
    Separator(3),
    {3, &TfrmMain::ToolButton37, "ToolButton37", "終了", nullptr, P::Exit, false, G::None, CLICK(ToolButton8Click())},
  };
  // The array converts to a span that carries its length, so a new row needs no count changed
  // here.
  return kTools;
}

#undef CLICK
