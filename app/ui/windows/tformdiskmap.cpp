#include "ui/windows/tformdiskmap.h"
#include "ui/support/dialogkeys.h"

#include "model/texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using df::BlockKind;

namespace {

// Paul Tol's muted and light schemes, without the colours that come too
// close to one another or to the states below.
constexpr std::array<QRgb, 13> kFileColours{
    0xCC6677, 0x332288, 0xDDCC77, 0x117733, 0x88CCEE, 0x882255, 0x44AA99,
    0x999933, 0xAA4499, 0x77AADD, 0xEE8866, 0xFFAABB, 0xBBCC33,
};

struct KindLook {
    QRgb colour;
    const char* sign;    // drawn on the cell: damage is never told by colour alone
    const char* textId;  // the legend's name
};
constexpr std::array<KindLook, df::kBlockKinds> kKinds{{
    {0xFFFFFF, "", "TFormDiskMap.msg.KindFree"},
    {0x555555, "", "TFormDiskMap.msg.KindDos"},
    {0x000000, "", "TFormDiskMap.msg.KindFile"},   // files take their own colours
    {0xBBBBBB, "?", "TFormDiskMap.msg.KindLost"},
    {0xEE7733, "!", "TFormDiskMap.msg.KindUnallocated"},
    {0xEE3377, "2", "TFormDiskMap.msg.KindShared"},
    {0x000000, "x", "TFormDiskMap.msg.KindReadError"},
    {0xDDDDDD, "-", "TFormDiskMap.msg.KindNoData"},
}};

const KindLook& look(BlockKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// The cell colour: a file's own for its blocks, the state's for the rest.
QColor cellColour(const df::MapBlock& b)
{
    if (b.kind == BlockKind::File)
        return TFormDiskMap::fileColour(b.owner.file);
    return TFormDiskMap::kindColour(b.kind);
}

QColor signColour(const QColor& fill) { return fill.lightness() < 128 ? Qt::white : Qt::black; }

QIcon swatch(const QColor& fill, const QString& sign)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(fill);
    QPainter p(&pixmap);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, 13, 13);
    if (!sign.isEmpty()) {
        p.setPen(signColour(fill));
        p.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, sign);
    }
    return QIcon(pixmap);
}

QColor faded(const QColor& c)
{
    return QColor((c.red() + 3 * 255) / 4, (c.green() + 3 * 255) / 4, (c.blue() + 3 * 255) / 4);
}

constexpr int kSideGap = 16;
constexpr int kMaxGridHeight = 720;

} // namespace

// ---------------------------------------------------------------- the grid

DiskMapView::DiskMapView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Map"));
    setMouseTracking(true);
}

void DiskMapView::setMap(const df::DiskMap* map)
{
    map_ = map;
    highlighted_.clear();
    hover_ = {};
    relayout();
    update();
}

void DiskMapView::setHighlighted(const QSet<int>& files)
{
    highlighted_ = files;
    update();
}

// The 1571 and the 8250 keep their second side as the upper half of the tracks.
int DiskMapView::sides() const
{
    return map_ && (map_->format == u"d71" || map_->format == u"d82") ? 2 : 1;
}

int DiskMapView::rowsPerSide() const
{
    return map_ ? (map_->trackCount() + sides() - 1) / sides() : 0;
}

void DiskMapView::relayout()
{
    const int rows = std::max(1, rowsPerSide());
    cell_ = std::clamp(kMaxGridHeight / rows, 8, 16);
    QFont small = font();
    small.setPixelSize(std::max(7, cell_ - 4));
    setFont(small);
    labelWidth_ = fontMetrics().horizontalAdvance(QStringLiteral("000")) + 6;
    headerHeight_ = fontMetrics().height() + 2;
    sideWidth_ = labelWidth_ + (map_ ? map_->widestTrack() : 0) * cell_;
    setFixedSize(sizeHint());
}

QSize DiskMapView::sizeHint() const
{
    return {sides() * sideWidth_ + (sides() - 1) * kSideGap + 1, headerHeight_ + rowsPerSide() * cell_ + 1};
}

QRect DiskMapView::cellRect(int track, int sector) const
{
    const int side = (track - 1) / std::max(1, rowsPerSide());
    const int row = (track - 1) % std::max(1, rowsPerSide());
    return {side * (sideWidth_ + kSideGap) + labelWidth_ + sector * cell_, headerHeight_ + row * cell_, cell_, cell_};
}

std::optional<DiskMapView::Cell> DiskMapView::cellAt(const QPoint& position) const
{
    if (!map_ || position.y() < headerHeight_)
        return std::nullopt;
    const int row = (position.y() - headerHeight_) / cell_;
    const int side = position.x() / (sideWidth_ + kSideGap);
    const int x = position.x() - side * (sideWidth_ + kSideGap) - labelWidth_;
    if (row >= rowsPerSide() || side >= sides() || x < 0)
        return std::nullopt;
    const Cell cell{side * rowsPerSide() + row + 1, x / cell_};
    if (!map_->block(cell.track, cell.sector))
        return std::nullopt;
    return cell;
}

void DiskMapView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!map_)
        return;
    const QColor grid(0x90, 0x90, 0x90);
    const bool anyHighlighted = !highlighted_.isEmpty();
    const int labelStep = cell_ >= 12 ? 1 : 5;

    for (int side = 0; side < sides(); ++side) {
        const int left = side * (sideWidth_ + kSideGap) + labelWidth_;
        p.setPen(palette().windowText().color());
        for (int s = 0; s < map_->widestTrack(); s += 5)
            p.drawText(QRect(left + s * cell_, 0, 3 * cell_, headerHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(s));
    }
    for (int t = 1; t <= map_->trackCount(); ++t) {
        const QRect first = cellRect(t, 0);
        if (t % labelStep == 0 || t == 1 || labelStep == 1) {
            p.setPen(palette().windowText().color());
            p.drawText(QRect(first.left() - labelWidth_, first.top(), labelWidth_ - 4, cell_),
                       Qt::AlignRight | Qt::AlignVCenter, QString::number(t));
        }
        const auto& row = map_->tracks[static_cast<std::size_t>(t - 1)];
        for (int s = 0; s < static_cast<int>(row.size()); ++s) {
            const df::MapBlock& b = row[static_cast<std::size_t>(s)];
            const QRect r = cellRect(t, s);
            const bool mine = highlighted_.contains(b.owner.file) || highlighted_.contains(b.other.file);
            const QColor fill = cellColour(b);
            p.fillRect(r, anyHighlighted && !mine ? faded(fill) : fill);
            p.setPen(grid);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            const QString sign = TFormDiskMap::kindSign(b.kind);
            if (!sign.isEmpty()) {
                p.setPen(signColour(fill));
                p.drawText(r, Qt::AlignCenter, sign);
            }
        }
    }
    // The chosen files' blocks framed on top, so a neighbour never hides a frame.
    if (anyHighlighted) {
        p.setPen(QPen(palette().windowText().color(), 2));
        for (int t = 1; t <= map_->trackCount(); ++t) {
            const auto& row = map_->tracks[static_cast<std::size_t>(t - 1)];
            for (int s = 0; s < static_cast<int>(row.size()); ++s) {
                const df::MapBlock& b = row[static_cast<std::size_t>(s)];
                if (highlighted_.contains(b.owner.file) || highlighted_.contains(b.other.file))
                    p.drawRect(cellRect(t, s).adjusted(1, 1, -1, -1));
            }
        }
    }
    if (hover_.track > 0) {
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.drawRect(cellRect(hover_.track, hover_.sector).adjusted(0, 0, -1, -1));
    }
}

void DiskMapView::mouseMoveEvent(QMouseEvent* event)
{
    const auto cell = cellAt(event->position().toPoint());
    const Cell now = cell.value_or(Cell{});
    if (now.track == hover_.track && now.sector == hover_.sector)
        return;
    hover_ = now;
    update();
    emit hovered(now.track, now.sector);
}

void DiskMapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto cell = cellAt(event->position().toPoint()))
        emit clicked(cell->track, cell->sector);
}

void DiskMapView::leaveEvent(QEvent*)
{
    if (hover_.track == 0)
        return;
    hover_ = {};
    update();
    emit hovered(0, 0);
}

// ---------------------------------------------------------------- the window

TFormDiskMap::TFormDiskMap(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormDiskMap"));
    setWindowTitle(QStringLiteral(" Disk map"));

    LabelImage = new QLabel(this);
    LabelImage->setObjectName(QStringLiteral("LabelImage"));
    LabelImage->setWordWrap(true);

    Map = new DiskMapView;
    ScrollMap = new QScrollArea(this);
    ScrollMap->setObjectName(QStringLiteral("ScrollMap"));
    ScrollMap->setWidget(Map);
    ScrollMap->setWidgetResizable(false);

    LegendKinds = new QListWidget(this);
    LegendKinds->setObjectName(QStringLiteral("LegendKinds"));
    LegendKinds->setSelectionMode(QAbstractItemView::NoSelection);
    LegendKinds->setFocusPolicy(Qt::NoFocus);
    LegendFiles = new QListWidget(this);
    LegendFiles->setObjectName(QStringLiteral("LegendFiles"));
    LegendFiles->setSelectionMode(QAbstractItemView::NoSelection);
    LegendFiles->setFocusPolicy(Qt::NoFocus);

    LabelBlock = new QLabel(this);
    LabelBlock->setObjectName(QStringLiteral("LabelBlock"));
    LabelBlock->setMinimumWidth(420);

    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TFormDiskMap::Button1Click);
    df::setDialogKeys(*this, Button1, Button1);

    auto* legend = new QVBoxLayout;
    legend->addWidget(LegendKinds, 0);
    legend->addWidget(LegendFiles, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(ScrollMap, 1);
    middle->addLayout(legend, 0);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LabelBlock, 1);
    bottom->addWidget(Button1, 0);
    auto* all = new QVBoxLayout(this);
    all->addWidget(LabelImage);
    all->addLayout(middle, 1);
    all->addLayout(bottom);

    connect(Map, &DiskMapView::hovered, this,
            [this](int track, int sector) { LabelBlock->setText(track ? blockText(track, sector) : QString()); });
    connect(Map, &DiskMapView::clicked, this, [this](int track, int sector) {
        const df::MapBlock* b = map_.block(track, sector);
        if (b && b->owner.file >= 0)
            emit fileChosen(b->owner.file);
    });
}

QString TFormDiskMap::say(std::string_view id) const { return df::textOrEmpty(language_, id); }

QColor TFormDiskMap::fileColour(int file)
{
    return QColor::fromRgb(kFileColours[static_cast<std::size_t>(std::max(0, file)) % kFileColours.size()]);
}

QColor TFormDiskMap::kindColour(BlockKind kind) { return QColor::fromRgb(look(kind).colour); }

QString TFormDiskMap::kindSign(BlockKind kind) { return QString::fromLatin1(look(kind).sign); }

QString TFormDiskMap::kindName(BlockKind kind) const { return say(look(kind).textId); }

void TFormDiskMap::showMap(const df::DiskMap& map, const QString& imageName, const QString& language)
{
    map_ = map;
    language_ = language;
    setWindowTitle(say("TFormDiskMap.msg.Caption").arg(imageName));
    // One arg() call: a name holding "%1" is not read as a place for the next value.
    QString head = say("TFormDiskMap.msg.Image")
                       .arg(imageName, (map_.container.isEmpty() ? map_.format : map_.container).toUpper(),
                            QString::number(map_.trackCount()), QString::number(map_.totalBlocks()));
    if (!map_.damage.isEmpty())
        head += u'\n' + say("TFormDiskMap.msg.Damage").arg(map_.damage);
    LabelImage->setText(head);
    LabelBlock->clear();
    Button1->setText(say("TFormDiskMap.Button1"));
    Map->setMap(&map_);
    fillLegend();
    ScrollMap->setMinimumSize(std::min(Map->width() + 4, 900), std::min(Map->height() + 4, 740));
    adjustSize();
}

void TFormDiskMap::fillLegend()
{
    LegendKinds->clear();
    for (int k = 0; k < df::kBlockKinds; ++k) {
        const auto kind = static_cast<BlockKind>(k);
        const int n = map_.count(kind);
        // The rare states only when there are any, so a sound disk shows a short legend.
        if (n == 0 && kind != BlockKind::Free && kind != BlockKind::Dos && kind != BlockKind::File)
            continue;
        const QColor colour = kind == BlockKind::File ? fileColour(0) : kindColour(kind);
        auto* item = new QListWidgetItem(swatch(colour, kindSign(kind)), say("TFormDiskMap.msg.LegendLine")
                                                                             .arg(kindName(kind), QString::number(n)));
        item->setData(Qt::UserRole, k);
        LegendKinds->addItem(item);
    }
    LegendKinds->setFixedHeight(LegendKinds->sizeHintForRow(0) * LegendKinds->count() + 2 * LegendKinds->frameWidth() + 2);
    LegendKinds->setMinimumWidth(240);
    LegendFiles->clear();
    for (std::size_t f = 0; f < map_.files.size(); ++f) {
        const auto& file = map_.files[f];
        auto* item = new QListWidgetItem(swatch(fileColour(static_cast<int>(f)), {}),
                                         say("TFormDiskMap.msg.FileLine")
                                             .arg(file.name, file.type,
                                                  QString::number(map_.blocksOf(static_cast<int>(f)))));
        LegendFiles->addItem(item);
    }
    LegendFiles->setMinimumWidth(240);
}

void TFormDiskMap::highlightFiles(const QSet<int>& files) { Map->setHighlighted(files); }

QString TFormDiskMap::ownerText(const df::BlockOwner& owner) const
{
    if (owner.file == df::kDirectoryOwner)
        return say("TFormDiskMap.msg.DirectoryOwner");
    const auto& file = map_.files[static_cast<std::size_t>(owner.file)];
    return say("TFormDiskMap.msg.Owner")
        .arg(file.name, QString::number(owner.position), QString::number(file.chainBlocks));
}

QString TFormDiskMap::blockText(int track, int sector) const
{
    const df::MapBlock* b = map_.block(track, sector);
    if (!b)
        return {};
    QString what;
    if (b->owner.file != df::kNoOwner)
        what = ownerText(b->owner);
    if (b->other.file != df::kNoOwner)
        what += say("TFormDiskMap.msg.AndOwner").arg(ownerText(b->other));
    if (b->kind != BlockKind::File)
        what = what.isEmpty() ? kindName(b->kind) : what + QStringLiteral(" - ") + kindName(b->kind);
    return say("TFormDiskMap.msg.Block").arg(QString::number(track), QString::number(sector), what);
}

void TFormDiskMap::Button1Click() { close(); }
