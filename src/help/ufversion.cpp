/*
 * Builds the about box and shows it. The constructor places the controls at fixed pixel positions
 * in a 327 x 143 dialog, with a bevel over the top 105 pixels and the licence and button below.
 * ShowAbout() creates the box without a parent, centres it and returns while it is still open, so
 * the box has to free itself on closing.
 */
#include "help/ufversion.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "help/versionpictures.h"

TfrmVersion::TfrmVersion(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmVersion"));
  setWindowTitle(QStringLiteral("Vantolo のバージョン情報"));
  // A fixed single border with the system menu and the close box only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(327, 143);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  // Set in pixels, like the layout, so that the text keeps its proportion to the fixed positions.
  // The child controls inherit this font.
  font.setPixelSize(16);
  setFont(font);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel1->setGeometry(0, 0, 327, 105);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(16, 16, 32, 32);
  Image1->setScaledContents(true);
  // Drawn at 64 pixels and scaled into the 32 pixel label, which leaves detail for high-density
  // screens.
  Image1->setPixmap(ProgramIconPicture(64));

  Image2 = new QLabel(this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setGeometry(72, 12, 220, 36);
  Image2->setPixmap(TitlePicture(220, 36));

  Label2 = new QLabel(QStringLiteral("Vantolo  Ver. 2.2"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->move(72, 55);
  Label2->adjustSize();

  Label3 = new QLabel(AboutTagline(), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->move(72, 80);
  Label3->adjustSize();

  // The licence in one short line, below the bevel and left of the button.
  LicenceLabel = new QLabel(QStringLiteral("ライセンス: GNU GPL v3 以降"), this);
  LicenceLabel->setObjectName(QStringLiteral("LicenceLabel"));
  QFont small = font;
  small.setPixelSize(11);
  LicenceLabel->setFont(small);
  LicenceLabel->adjustSize();
  // Centred on the 25 pixel button: a label 15 high lands at 112 + 5 = 117. The font and
  // adjustSize() must come first, as they decide the height.
  LicenceLabel->move(12, 112 + (25 - LicenceLabel->height()) / 2);

  Button1 = new QPushButton(QStringLiteral("O K"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(184, 112, 75, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

QString AboutTagline() { return QStringLiteral("書く・聞く・読むで英語を鍛える"); }

TfrmVersion* ShowAbout() {
  auto* box = new TfrmVersion();
  // The returned pointer is dead once the box has closed; callers must not keep it longer.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    box->move(area.center() - QPoint(box->width() / 2, box->height() / 2));
  }
  box->show();
  return box;
}
