target_sources(classifier_app PRIVATE
  calculo.cpp
  dialogos.cpp
  entrada_descartada.cpp
  programa.cpp
  tform1.cpp
)
