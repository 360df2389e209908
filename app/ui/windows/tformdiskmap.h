#pragma once
// The disk map window: every block of a pane's image as a cell, tracks as
// rows (the two sides of a 1571 or 8250 disk side by side), coloured by what
// the block is; a legend with the counts; hovering a block names it, a click
// on a file's block chooses that file, and the chosen files stand out.
#include "model/diskmap.h"

#include <QSet>
#include <QWidget>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;

// The grid itself.
class DiskMapView : public QWidget {
    Q_OBJECT
public:
    explicit DiskMapView(QWidget* parent = nullptr);

    void setMap(const df::DiskMap* map);
    void setHighlighted(const QSet<int>& files);
    const QSet<int>& highlighted() const { return highlighted_; }

    struct Cell {
        int track = 0;
        int sector = 0;
    };
    std::optional<Cell> cellAt(const QPoint& position) const;
    QRect cellRect(int track, int sector) const;
    int cellSize() const { return cell_; }

    QSize sizeHint() const override;

signals:
    void hovered(int track, int sector);   // 0, 0: no block under the mouse
    void clicked(int track, int sector);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void relayout();
    int sides() const;
    int rowsPerSide() const;

    const df::DiskMap* map_ = nullptr;
    QSet<int> highlighted_;
    int cell_ = 14;
    int labelWidth_ = 24;
    int headerHeight_ = 14;
    int sideWidth_ = 0;
    Cell hover_;
};

// Caption " Disk map" / " Blockkarte" with the image's name.
class TFormDiskMap : public QWidget {
    Q_OBJECT
public:
    explicit TFormDiskMap(QWidget* parent = nullptr);

    QLabel* LabelImage = nullptr;     // image name, format, damage
    QScrollArea* ScrollMap = nullptr;
    DiskMapView* Map = nullptr;
    QListWidget* LegendKinds = nullptr;
    QListWidget* LegendFiles = nullptr;
    QLabel* LabelBlock = nullptr;     // what the hovered block is
    QPushButton* Button1 = nullptr;   // "Close" / "Schließen"

    // Shows `map` of the image `imageName` in `language` ("us" or "de").
    void showMap(const df::DiskMap& map, const QString& imageName, const QString& language);
    const df::DiskMap& map() const { return map_; }
    void highlightFiles(const QSet<int>& files);

    // What the status line says about a block ("Track 17, sector 3: ...").
    QString blockText(int track, int sector) const;
    QString kindName(df::BlockKind kind) const;

    // The colours, chosen to stay apart for colour-blind eyes; states that
    // mark damage also carry a sign, so they never rely on colour alone.
    static QColor fileColour(int file);
    static QColor kindColour(df::BlockKind kind);
    static QString kindSign(df::BlockKind kind);

    void Button1Click();

signals:
    void fileChosen(int file);   // a block of this file was clicked

private:
    void fillLegend();
    QString say(std::string_view id) const;
    QString ownerText(const df::BlockOwner& owner) const;

    df::DiskMap map_;
    QString language_ = QStringLiteral("us");
};
