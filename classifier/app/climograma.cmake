target_sources(classifier_app PRIVATE
  crear_climograma.cpp
  tchart.cpp
  climograma.qrc   # the chart's design background picture
)
