#pragma once
// The climogram chart CLIMO2: a bar series on the right axis and a line series on the
// left axis, a title of text lines, a legend below the plot area and a background picture
// stretched inside it, over a white-to-green gradient panel with a single-line border.
// QCustomPlot draws it into an image once per change; the widget shows that image and the
// BMP export writes it.
#include <QImage>
#include <QSharedPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bmp.h"

class QCustomPlot;
class QCPBars;
class QCPGraph;
class QCPTextElement;
class QCPAxisTickerText;
class TChart;

// One series: points with an X value, a Y value and a label (Windows-1252).
class TChartSeries {
 public:
  // Empties the series and adds `count` points (X = index + 1, Y = 0, no label).
  void FillSampleValues(int count);
  int Count() const { return static_cast<int>(x_.size()); }
  void SetXValue(int index, double value);
  void SetYValue(int index, double value);
  void SetLabel(int index, std::string label);
  double XValue(int index) const { return x_.at(static_cast<std::size_t>(index)); }
  double YValue(int index) const { return y_.at(static_cast<std::size_t>(index)); }
  const std::string& Label(int index) const { return labels_.at(static_cast<std::size_t>(index)); }
  const std::string& Title() const { return title_; }

 private:
  friend class TChart;
  TChartSeries(TChart& chart, std::string title) : chart_(chart), title_(std::move(title)) {}
  TChart& chart_;
  std::string title_;
  std::vector<double> x_, y_;
  std::vector<std::string> labels_;
};

class TChart : public QWidget {
  Q_OBJECT
 public:
  explicit TChart(QWidget* parent = nullptr);
  ~TChart() override;

  // The bar series "Precipitación" (drawn first) and the line series "Temperatura".
  TChartSeries& BarSeries1() { return bar_; }
  TChartSeries& LineSeries1() { return line_; }

  // Loads the background picture from a JPEG file (Windows name), decoded at the
  // smallest scale that covers the plot area (laid out for the current client area). A
  // file loaded before and surely unchanged since (plat::StillTheSame) is not read again.
  // On failure the picture held so far stays: EFOpenError(name) when the file cannot be
  // opened or read, EJpegError when it is not a usable JPEG or needs more than the
  // decoder's memory or work budget, plat::EEndRequested when an end signal stops the
  // decode.
  void LoadBackImage(std::string_view windowsName);

  // The title's lines (Windows-1252); the design title is "CLIMOGRAMA".
  void ClearTitle();
  void AddTitleLine(std::string_view line);
  const std::vector<std::string>& TitleLines() const { return title_; }

  // The client area: the widget inside its one-pixel border.
  QSize ClientSize() const;
  // The whole chart as drawn for the client area (drawn now if anything changed).
  const QImage& Picture();
  // Draws the whole chart into a bitmap of the client area's size and saves it as a
  // 24-bit BMP file (created or overwritten); EFCreateError(name) on failure.
  void SaveToBitmapFile(std::string_view windowsName);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class TChartSeries;
  struct BackPicture;
  class BackLayer;

  // Every change of what the chart holds is drawn anew and shown with the window's next
  // repaint, also the repaint a run makes without returning to the event loop.
  void Changed() {
    dirty_ = true;
    update();
  }
  void Render();
  // The plot area's size for the current client area.
  QSize AreaFondo();

  TChartSeries bar_;
  TChartSeries line_;
  std::vector<std::string> title_;
  QCustomPlot* plot_;  // a hidden child: it draws into images only
  QCPBars* bars_;
  QCPGraph* graph_;
  QCPTextElement* titleElement_;
  QSharedPointer<QCPAxisTickerText> months_;
  BackLayer* backLayer_;
  std::shared_ptr<BackPicture> back_;                 // the picture shown
  std::vector<std::shared_ptr<BackPicture>> loaded_;  // every picture loaded so far
  QImage panel_;                                      // the gradient panel for the current size
  QImage image_;                                      // the chart as last drawn
  QSize areaPara_;                                    // the client area of the last drawing (empty before the first)
  QSize area_;                                        // its plot area
  bool dirty_ = true;
  plat::Bitmap24 bitmap_;  // reused by every export
};
