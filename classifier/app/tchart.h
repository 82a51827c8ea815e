#pragma once
// The climogram chart CLIMO2 (being written).
#include <QWidget>

class TChart : public QWidget {
  Q_OBJECT
 public:
  explicit TChart(QWidget* parent = nullptr) : QWidget(parent) {}
};
