target_sources(classifier_app PRIVATE
  calculo.cpp
  dialogos.cpp
  tform1.cpp
)
