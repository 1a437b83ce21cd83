#pragma once
// The item model behind the browser's file list: one row per listed file, with the
// caption (file name) and, where the window shows them, the size and last-write time.

#include <QAbstractTableModel>
#include <QDateTime>
#include <QIcon>
#include <QString>
#include <vector>

struct TFileListRow {
  QString Caption;       // the name as shown
  qint64 Size = 0;
  QDateTime LastWrite;
  QString Name;          // the file system's name (fsname), which opens the file
};

class TFileListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { NameColumn = 0, SizeColumn = 1, DateColumn = 2 };

  // detailColumns: three columns (name, size, last-write time) with headers; else the name alone.
  explicit TFileListModel(bool detailColumns, QObject* parent = nullptr);

  void SetItemIcon(const QIcon& icon) { icon_ = icon; }
  // Replaces every row.
  void SetRows(std::vector<TFileListRow> rows);
  const std::vector<TFileListRow>& Rows() const { return rows_; }
  bool DetailColumns() const { return detailColumns_; }

  // The text shown in a cell: the caption, the size in bytes as a decimal number, the time text.
  QString CellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  bool detailColumns_;
  QIcon icon_;
  std::vector<TFileListRow> rows_;
};
