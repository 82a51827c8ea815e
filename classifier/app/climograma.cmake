target_sources(classifier_app PRIVATE
  crear_climograma.cpp
  tchart.cpp
)
