#include "classifier/app/tchart.h"

#include <qcustomplot.h>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <bit>
#include <cstring>
#include <optional>

#include "classifier/app/dialogos.h"
#include "platform/cp1252.h"
#include "platform/end_signals.h"
#include "platform/errors.h"
#include "platform/file_stamp.h"
#include "platform/jpeg.h"

// Resources of a static library are registered by hand.
static void RegistrarRecursosClimograma() { Q_INIT_RESOURCE(climograma); }

namespace {

// The design: panel gradient, series colours, fonts.
const QColor kFinGradiente(92, 236, 208);
const QColor kColorBarras(0, 128, 192);
const QColor kColorSombra(96, 96, 96);
constexpr int kBorde = 1;
constexpr const char* kFondoDiseno = ":/climograma/fondo_diseno.jpg";
// The longest start of a title line that is drawn. The chart shows about a hundred
// characters of a line; laying out the rest of a very long station name would only cost
// time and memory in proportion to it.
constexpr std::size_t kMaxLineaTitulo = 4096;

// Left and right axes keep at least this room for their tick labels and titles, so the
// plot area (and with it the stretched background picture) keeps its size from one
// station to the next.
const QMargins kMargenesMinimos(72, 8, 72, 0);

QFont FuenteTitulo() {
  QFont font;
  font.setFamilies({QStringLiteral("AvantGarde Bk BT"), QStringLiteral("URW Gothic"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  font.setBold(true);
  return font;
}

QFont FuenteEjes() {
  QFont font;
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

// The decoded pixels (blue, green, red, 255: RGB32's layout) become the image's own,
// without a copy.
QImage ImagenDe(plat::RgbPicture&& picture) {
  auto* pixels = new std::vector<std::uint8_t>(std::move(picture.rgb));
  QImage image(
      pixels->data(), picture.width, picture.height, picture.width * 4, QImage::Format_RGB32,
      [](void* p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, pixels);
  if (image.isNull()) delete pixels;
  return image;
}

// The copies made from a decoded picture for an area: the reduced picture kept (at most
// twice the area each way), the stretched picture and Qt's work while stretching.
std::size_t BytesCopias(QSize area) {
  return std::size_t{8} * 4 * static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height()) +
         (std::size_t{1} << 20);
}

// Decoding for a plot area; a chart not yet given a size takes the picture's own size.
// The decoder's budget leaves room for the copies, so that a load holds no more than
// plat::kJpegDecodeBudget in all.
plat::DecodeOptions DecodificarPara(QSize area) {
  plat::DecodeOptions options;
  if (!area.isEmpty()) {
    options.coverWidth = area.width();
    options.coverHeight = area.height();
  }
  options.order = plat::PixelOrder::kBgrx;
  options.memoryBudget = plat::kJpegDecodeBudget - std::min(BytesCopias(area), plat::kJpegDecodeBudget / 2);
  return options;
}

// A decoded picture more than twice the area's size either way is reduced to that, so a
// kept picture costs a few times the area whatever its file; the margin keeps it sharp
// when the area changes a little (a title of another number of lines).
QImage Reducida(QImage picture, QSize area) {
  const QSize limite = area * 2;
  if (area.isEmpty() || (picture.width() <= limite.width() && picture.height() <= limite.height())) return picture;
  return picture.scaled(picture.size().boundedTo(limite), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// A background picture decoded at the smallest scale that covers the plot area it was
// loaded for (reduced to at most twice that area), and its copy stretched to the plot
// area's last size.
struct TChart::BackPicture {
  std::string windowsName;               // empty for the design picture
  std::optional<plat::FileStamp> stamp;  // the version of the file decoded
  QSize cubre;                           // the area the decode was asked to cover
  QImage source;
  QImage scaled;

  // Whether it serves an area of this size without decoding again: decoded for an area
  // at least as large, or at the picture's own size, smaller than the area it was for.
  bool Sirve(QSize area) const {
    return (cubre.width() >= area.width() && cubre.height() >= area.height()) ||
           (source.width() < cubre.width() || source.height() < cubre.height());
  }

  const QImage& ScaledTo(QSize size) {
    if (scaled.size() != size)
      scaled =
          source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    return scaled;
  }
};

// Draws the background picture inside the axis rect, below the grid and the series, and
// the legend's shadow below the legend.
class TChart::BackLayer : public QCPLayerable {
 public:
  BackLayer(TChart& chart, QCustomPlot* plot) : QCPLayerable(plot, QStringLiteral("background")), chart_(chart) {}
  QCPLayerable* shadow = nullptr;

 protected:
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override { painter->setAntialiasing(false); }
  QRect clipRect() const override { return mParentPlot->viewport().adjusted(0, 0, 0, 1); }
  void draw(QCPPainter* painter) override {
    if (!chart_.back_) return;
    const QRect area = mParentPlot->axisRect()->rect();
    if (area.isEmpty()) return;
    painter->drawImage(area.topLeft(), chart_.back_->ScaledTo(area.size()));
  }

 private:
  TChart& chart_;
};

namespace {

class SombraLeyenda : public QCPLayerable {
 public:
  SombraLeyenda(QCustomPlot* plot, QCPLegend* legend) : QCPLayerable(plot, QStringLiteral("axes")), legend_(legend) {}

 protected:
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override { painter->setAntialiasing(false); }
  void draw(QCPPainter* painter) override { painter->fillRect(legend_->outerRect().translated(2, 2), kColorSombra); }

 private:
  QCPLegend* legend_;
};

}  // namespace

void TChartSeries::FillSampleValues(int count) {
  x_.assign(static_cast<std::size_t>(count), 0.0);
  y_.assign(static_cast<std::size_t>(count), 0.0);
  labels_.assign(static_cast<std::size_t>(count), std::string());
  for (int i = 0; i < count; ++i) x_[static_cast<std::size_t>(i)] = i + 1;
  chart_.Changed();
}

void TChartSeries::SetXValue(int index, double value) {
  x_.at(static_cast<std::size_t>(index)) = value;
  chart_.Changed();
}

void TChartSeries::SetYValue(int index, double value) {
  y_.at(static_cast<std::size_t>(index)) = value;
  chart_.Changed();
}

void TChartSeries::SetLabel(int index, std::string label) {
  labels_.at(static_cast<std::size_t>(index)) = std::move(label);
  chart_.Changed();
}

TChart::TChart(QWidget* parent)
    : QWidget(parent),
      bar_(*this, std::string("Precipitación"_w)),
      line_(*this, "Temperatura"),
      title_{"CLIMOGRAMA"},
      plot_(new QCustomPlot(this)) {
  RegistrarRecursosClimograma();
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  plot_->hide();
  plot_->setBackground(Qt::NoBrush);  // the panel is drawn from a cached gradient

  const QFont ejes = FuenteEjes();
  QCPLayoutGrid* layout = plot_->plotLayout();
  layout->insertRow(0);
  titleElement_ = new QCPTextElement(plot_, QString(), FuenteTitulo());
  titleElement_->setTextColor(Qt::black);
  layout->addElement(0, 0, titleElement_);

  QCPAxisRect* area = plot_->axisRect();
  area->setMinimumMargins(kMargenesMinimos);
  months_ = QSharedPointer<QCPAxisTickerText>(new QCPAxisTickerText);
  plot_->xAxis->setTicker(months_);
  plot_->xAxis->setRange(0.5, 12.5);
  plot_->xAxis->setLabel(QStringLiteral("Meses"));
  plot_->yAxis->setLabel(TextoQt("(°C)"_w));
  plot_->yAxis2->setVisible(true);
  plot_->yAxis2->setLabel(QStringLiteral("(mm)"));
  for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis, plot_->yAxis2}) {
    axis->setTickLabelFont(ejes);
    axis->setLabelFont(ejes);
  }
  plot_->yAxis2->grid()->setVisible(false);

  bars_ = new QCPBars(plot_->xAxis, plot_->yAxis2);
  bars_->setName(TextoQt(bar_.Title()));
  bars_->setWidth(0.7);
  bars_->setBrush(kColorBarras);
  bars_->setPen(QPen(kColorBarras.darker(150)));

  graph_ = plot_->addGraph(plot_->xAxis, plot_->yAxis);
  graph_->setName(TextoQt(line_.Title()));
  graph_->setPen(QPen(Qt::red, 2));
  graph_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, Qt::red, Qt::red, 3));

  // The legend gets its own row below the plot area, centred between two spacers.
  QCPLegend* legend = plot_->legend;
  legend->setVisible(true);
  area->insetLayout()->take(legend);
  auto* fila = new QCPLayoutGrid;
  layout->addElement(2, 0, fila);
  fila->addElement(0, 0, new QCPLayoutElement(plot_));
  fila->addElement(0, 1, legend);
  fila->addElement(0, 2, new QCPLayoutElement(plot_));
  fila->setColumnStretchFactors({1.0, 0.001, 1.0});
  fila->setMargins(QMargins(0, 0, 0, 4));
  layout->setRowStretchFactors({0.001, 1.0, 0.001});
  layout->setRowSpacing(2);
  legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
  legend->setFont(ejes);
  legend->setIconSize(14, 10);
  legend->setMargins(QMargins(5, 1, 5, 1));
  new SombraLeyenda(plot_, legend);

  backLayer_ = new BackLayer(*this, plot_);

  // The picture stored with the design, shown until the first picture is loaded. An end
  // signal while the window is being made stops its decode: the program is ending, and
  // the window goes without it until it closes.
  QFile diseno(QString::fromLatin1(kFondoDiseno));
  if (diseno.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = diseno.readAll();
    auto picture = std::make_shared<BackPicture>();
    plat::DecodeOptions options;
    options.order = plat::PixelOrder::kBgrx;
    try {
      picture->source = ImagenDe(plat::DecodeJpeg(
          {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())}, options));
      back_ = std::move(picture);
    } catch (const plat::EEndRequested&) {
    }
  }
}

TChart::~TChart() = default;

void TChart::LoadBackImage(std::string_view windowsName) {
  const QSize area = AreaFondo();
  // A file that has changed since it was decoded is read again.
  const std::optional<plat::FileStamp> stamp = plat::StampOf(windowsName);
  for (const auto& picture : loaded_) {
    if (picture->windowsName == windowsName && picture->stamp && plat::StillTheSame(*picture->stamp, stamp) &&
        picture->Sirve(area)) {
      back_ = picture;
      Changed();
      return;
    }
  }
  // Decoded first, so that a failure leaves the current picture in place.
  auto picture = std::make_shared<BackPicture>();
  picture->windowsName = windowsName;
  picture->stamp = stamp;
  picture->cubre = area;
  picture->source = Reducida(ImagenDe(plat::LoadJpegFile(windowsName, DecodificarPara(area))), area);
  std::erase_if(loaded_, [&](const auto& p) { return p->windowsName == windowsName; });
  loaded_.push_back(picture);
  back_ = std::move(picture);
  Changed();
}

QSize TChart::AreaFondo() {
  // The fixed axis margins keep the area from one station to the next; it is laid out
  // again only when the client area has changed since the last drawing.
  if (areaPara_ != ClientSize()) Render();
  return area_;
}

void TChart::ClearTitle() {
  title_.clear();
  Changed();
}

void TChart::AddTitleLine(std::string_view line) {
  title_.emplace_back(line);
  Changed();
}

QSize TChart::ClientSize() const {
  return QSize(std::max(0, width() - 2 * kBorde), std::max(0, height() - 2 * kBorde));
}

const QImage& TChart::Picture() {
  if (dirty_ || image_.size() != ClientSize()) Render();
  return image_;
}

void TChart::Render() {
  dirty_ = false;
  const QSize size = ClientSize();
  if (size.isEmpty()) {
    image_ = QImage();
    return;
  }
  if (panel_.size() != size) {
    panel_ = QImage(size, QImage::Format_RGB32);
    QPainter painter(&panel_);
    QLinearGradient gradient(0, 0, 0, size.height() - 1);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, kFinGradiente);
    painter.fillRect(panel_.rect(), gradient);
  }
  if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);
  std::memcpy(image_.bits(), panel_.constBits(), static_cast<std::size_t>(panel_.sizeInBytes()));

  QString titulo;
  for (std::size_t i = 0; i < title_.size(); ++i) {
    if (i > 0) titulo += QLatin1Char('\n');
    titulo += TextoQt(std::string_view(title_[i]).substr(0, kMaxLineaTitulo));
  }
  titleElement_->setText(titulo);

  auto valores = [](const std::vector<double>& v) { return QVector<double>(v.begin(), v.end()); };
  bars_->setData(valores(bar_.x_), valores(bar_.y_));
  graph_->setData(valores(line_.x_), valores(line_.y_));

  // Month labels from the points' labels (the bar series first), or 1 to 12.
  months_->clear();
  const TChartSeries& conEtiquetas = bar_.Count() > 0 ? bar_ : line_;
  if (conEtiquetas.Count() > 0) {
    for (int i = 0; i < conEtiquetas.Count(); ++i)
      months_->addTick(conEtiquetas.XValue(i), TextoQt(conEtiquetas.Label(i)));
  } else {
    for (int m = 1; m <= 12; ++m) months_->addTick(m, QString::number(m));
  }

  // Value axes fitted to the data, with a little room so the points stay inside; the
  // bars' range includes their base, 0, which stays on the axis' end.
  auto ajustar = [](QCPAbstractPlottable* serie, QCPAxis* axis, int count, bool base0) {
    if (count == 0) return;
    serie->rescaleValueAxis(false, false);
    const QCPRange r = axis->range();
    const double holgura = r.size() > 0 ? r.size() * 0.05 : 1.0;
    axis->setRange(base0 && r.lower == 0 ? 0 : r.lower - holgura, base0 && r.upper == 0 ? 0 : r.upper + holgura);
  };
  ajustar(graph_, plot_->yAxis, line_.Count(), false);
  ajustar(bars_, plot_->yAxis2, bar_.Count(), true);

  QCPPainter painter(&image_);
  plot_->toPainter(&painter, size.width(), size.height());
  areaPara_ = size;
  area_ = plot_->axisRect()->rect().size();
}

void TChart::SaveToBitmapFile(std::string_view windowsName) {
  const QImage& image = Picture();
  const int w = image.width();
  bitmap_.SetSize(w, image.height());
  // An RGB32 pixel lies in memory as blue, green, red, unused: each is copied whole and
  // the next pixel overwrites the unused byte; the row's last pixel goes byte by byte.
  static_assert(std::endian::native == std::endian::little);
  for (int y = 0; y < image.height() && w > 0; ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    std::uint8_t* dst = bitmap_.Row(y);
    for (int x = 0; x < w - 1; ++x, dst += 3) std::memcpy(dst, src + x, 4);
    dst[0] = static_cast<std::uint8_t>(qBlue(src[w - 1]));
    dst[1] = static_cast<std::uint8_t>(qGreen(src[w - 1]));
    dst[2] = static_cast<std::uint8_t>(qRed(src[w - 1]));
  }
  bitmap_.SaveToFile(windowsName);
}

void TChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(kBorde, kBorde, Picture());
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, width() - 1, height() - 1);
}
