#include "platform/help/chmhelpviewer.h"

namespace {

// Stands in until the viewer window is built: shows nothing.
class TNoHelpViewer : public IHelpViewer {
 public:
  QWidget* HtmlHelp(QWidget*, const QString&, THelpCommand) override { return nullptr; }
};

}  // namespace

std::unique_ptr<IHelpViewer> MakeHelpViewer() { return std::make_unique<TNoHelpViewer>(); }
