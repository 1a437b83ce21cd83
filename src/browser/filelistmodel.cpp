/*
 * Serves the listed files to the views as a flat, read-only table. Rows come in as a whole through
 * SetRows, and the views then pull text, icon, alignment and font through data, which takes its
 * text from CellText. The flag set at construction decides whether size and date exist: it governs
 * the column count, the cell texts and the headers together, so a change to one has to be matched
 * in the others.
 */
#include "browser/filelistmodel.h"

#include <QFont>

#include "browser/browsercore.h"
#include "shared/displaytext.h"

TFileListModel::TFileListModel(bool detailColumns, QObject* parent)
    : QAbstractTableModel(parent), detailColumns_(detailColumns) {}

void TFileListModel::SetRows(std::vector<TFileListRow> rows) {
  beginResetModel();
  // The swap sits between the reset calls because attached views and selection models must drop
  // their indexes; selection and current item are gone afterwards.
  rows_ = std::move(rows);
  endResetModel();
}

QString TFileListModel::CellText(int row, int column) const {
  if (row < 0 || row >= rowCount()) return QString();
  const TFileListRow& r = rows_[static_cast<std::size_t>(row)];
  switch (column) {
    case NameColumn:
      return r.Caption;
    case SizeColumn:
      return detailColumns_ ? QString::number(r.Size) : QString();
    case DateColumn:
      return detailColumns_ ? FileTimeText(r.LastWrite) : QString();
    default:
      return QString();
  }
}

int TFileListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a file row, which has no children; the count must be 0 there or a tree view
  // would nest the table under itself.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TFileListModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return detailColumns_ ? 3 : 1;
}

QVariant TFileListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      if (role == Qt::ToolTipRole && index.column() != NameColumn) return QVariant();
      return displaytext::Elide(CellText(index.row(), index.column()), displaytext::TCut::Middle);
    case Qt::DecorationRole:
      return index.column() == NameColumn ? QVariant(icon_) : QVariant();
    case Qt::TextAlignmentRole:
      if (index.column() == SizeColumn) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
      return QVariant();
    case Qt::FontRole:
      if (index.column() == DateColumn && detailColumns_) {
        // The fixed-pitch face of the list's gothic, at the view's size: its digits are
        // narrower than the proportional face's and line up from row to row, so the
        // date and time fit the column's default width.
        QFont font;
        // Just the family is set, so the delegate takes size and weight from the view's own font.
        font.setFamilies({QStringLiteral("ＭＳ ゴシック")});
        return font;
      }
      return QVariant();
    default:
      return QVariant();
  }
}

QVariant TFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || !detailColumns_) return QVariant();
  if (role == Qt::DisplayRole) {
    switch (section) {
      case NameColumn:
        return QStringLiteral("ファイル名");
      case SizeColumn:
        return QStringLiteral("サイズ");
      case DateColumn:
        return QStringLiteral("更新日時");
      default:
        return QVariant();
    }
  }
  if (role == Qt::TextAlignmentRole && section == SizeColumn) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  return QVariant();
}

Qt::ItemFlags TFileListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
