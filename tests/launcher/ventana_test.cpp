// The launcher's window in this process: creation, installation step, user's close,
// F1 and the contact link. The end of the launcher (which ends the process) is tested on
// the real program in programa_test.cpp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <new>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "launcher/aplicacion.h"
#include "launcher/argumentos.h"
#include "launcher/correo.h"
#include "launcher/omvent8.h"
#include "launcher/omvent8u.h"
#include "launcher/tlabel.h"
#include "launcher/tmemo.h"
#include "tests/launcher/entorno.h"

namespace {

namespace fs = std::filesystem;
using entorno::ReadFile;

// What a modal message box showed; the box is confirmed as soon as it is seen.
struct CajaVista {
  QString titulo, texto;
  QMessageBox::Icon icono = QMessageBox::NoIcon;
  int veces = 0;
};

// Each test starts in its own start folder with a fresh recording of xdg-open; the
// window is destroyed there (its destruction saves the log into the current folder).
class VentanaLanzador : public entorno::EntornoLanzador {
 protected:
  void SetUp() override {
    EntornoLanzador::SetUp();
    inicio_ = entorno::CarpetaNueva("inicio");
    fs::current_path(inicio_);
    fs::remove(entorno::RegistroXdgOpen());
  }
  void TearDown() override {
    fs::current_path(inicio_);
    form_.reset();
    EntornoLanzador::TearDown();
  }
  void Crear(std::vector<std::string> argumentos) {
    EstablecerParametros(std::move(argumentos));
    form_.reset(CrearVentanaPrincipal());
  }
  // Waits for Timer1's tick and the installation step (the log grows to 8 lines).
  bool EsperarPaso() {
    for (int i = 0; i < 150 && form_->Memo1->Lines().size() < 8; ++i) QTest::qWait(20);
    return form_->Memo1->Lines().size() == 8;
  }
  // Confirms every modal box that appears while `accion` runs.
  template <class Accion>
  CajaVista ConCajas(Accion&& accion) {
    CajaVista vista;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&vista] {
      if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        vista.titulo = caja->windowTitle();
        vista.texto = caja->text();
        vista.icono = caja->icon();
        ++vista.veces;
        caja->accept();
      }
    });
    vigia.start(20);
    accion();
    return vista;
  }
  fs::path inicio_;
  std::unique_ptr<TForm1> form_;
};

TEST_F(VentanaLanzador, LaCreacionTomaLosArgumentosYEscribeCincoLineas) {
  Crear({"Mi programa", "zarm\\prueba", "\\Pluvarc", "cuarto"});

  EXPECT_EQ(form_->windowTitle(), Texto(kCaptionVentana));
  EXPECT_EQ(Application::Title, ":.: Instalaci\xF3n de Mi programa");
  EXPECT_EQ(form_->LTitulo->text(), QString::fromUtf8(":.: Instalación del programa Quarvel 2.0.0.1"));
  EXPECT_EQ(form_->LCorreo->text().toStdString(), kDireccionContacto);
  EXPECT_EQ(form_->HelpFile, "c:\\zarm\\prueba\\inst1.hlp");

  const std::vector<std::string>& lineas = form_->Memo1->Lines();
  ASSERT_EQ(lineas.size(), 5u);
  EXPECT_EQ(lineas[1], "Mensajes importantes de la Instalaci\xF3n");
  EXPECT_EQ(lineas[2], ":.: Instalaci\xF3n de Mi programa");
  EXPECT_EQ(lineas[3], "Parametros zarm\\prueba*\\Pluvarc");
  const std::string fecha = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
  EXPECT_EQ(lineas[4].rfind("Fecha y Hora " + fecha + " ", 0), 0u) << lineas[4];
  EXPECT_EQ(form_->Memo1->toPlainText().split('\n').size(), 5);

  EXPECT_TRUE(form_->Timer1->isActive());
  EXPECT_EQ(form_->Timer1->interval(), 600);
  EXPECT_FALSE(form_->Timer2->isActive());
  EXPECT_EQ(form_->Timer2->interval(), 400);
}

TEST_F(VentanaLanzador, DisenoDeLaVentana) {
  Crear({"P", "d", "\\c"});
  form_->Timer1->stop();
  form_->show();
  EXPECT_EQ(form_->size(), QSize(428, 289));
  EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
  const Qt::WindowFlags flags = form_->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(form_->Memo1->geometry(), QRect(8, 40, 401, 201));
  EXPECT_TRUE(form_->Memo1->isReadOnly());
  EXPECT_EQ(form_->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(form_->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(form_->LTitulo->pos(), QPoint(8, 8));
  EXPECT_EQ(form_->LCorreo->pos(), QPoint(8, 256));
  EXPECT_EQ(form_->LCorreo->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(form_->LCorreo->font().bold());
  EXPECT_EQ(form_->LCorreo->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

// What the user sees of the two labels, on a grab of the shown window: blue text, whole,
// inside the window.
TEST_F(VentanaLanzador, LasEtiquetasSeVenAzulesYEnteras) {
  Crear({"P", "d", "\\c"});
  form_->Timer1->stop();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  const QImage imagen = form_->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(imagen.size(), QSize(428, 289));
  const QRgb fondo = imagen.pixel(2, 2);
  for (TLabel* etiqueta : {form_->LTitulo, form_->LCorreo}) {
    SCOPED_TRACE(etiqueta->text().toStdString());
    // Sized to its whole text and standing inside the window, so nothing is cut.
    const QRect caja = etiqueta->geometry();
    EXPECT_GE(caja.width(), etiqueta->fontMetrics().horizontalAdvance(etiqueta->text()));
    EXPECT_LE(caja.right(), form_->width() - 8) << caja.right();
    int tinta = 0, azulFuerte = 0, oscura = 0, derecha = -1;
    for (int y = 0; y < imagen.height(); ++y) {
      for (int x = 0; x < imagen.width(); ++x) {
        const QRgb p = imagen.pixel(x, y);
        if (!caja.contains(x, y) || p == fondo) continue;
        ++tinta;
        derecha = std::max(derecha, x);
        if (qBlue(p) >= 200 && qRed(p) <= 80 && qGreen(p) <= 80) ++azulFuerte;
        if (qBlue(p) < 160) ++oscura;  // black or grey text, not blue on the button face
      }
    }
    EXPECT_GT(azulFuerte, 100);
    EXPECT_EQ(oscura, 0) << "of " << tinta << " text pixels";
    // The ink runs to the label's end: the last letter is drawn.
    EXPECT_GE(derecha, caja.right() - 3) << derecha;
  }
}

// Every row creates at most the one program folder "C:\" + CarpetaDestino, resolved as
// Windows resolves it ("..", single level), and nothing outside drive C.
TEST_F(VentanaLanzador, PasoDeInstalacion) {
  const fs::path unidad = entorno::UnidadC();
  fs::create_directories(unidad / "arriba");
  fs::create_directories(unidad / "existente");
  std::ofstream(unidad / "existente" / "dato.txt") << "intacto";
  std::ofstream(unidad / "archivo") << "no es carpeta";
  const struct {
    const char* caso;
    std::string carpetaDestino;
    const char* enDisco;
    bool timer2Activo;   // Timer1's tick before the arguments were accepted
    bool carpetaCreada;  // the program folder exists as a folder afterwards
    bool registroAlli;   // the log lands in the program folder
  } casos[] = {
      {"carpeta nueva", "nueva", "nueva", false, true, true},
      {"carpeta existente", "Existente", "existente", false, true, true},
      {"padre ausente", "noexiste\\prog", "noexiste/prog", false, false, false},
      {"archivo con ese nombre", "archivo", "archivo", false, false, false},
      {"Timer2 aun activo", "sinprobar", "sinprobar", true, false, false},
      {"sube con .. dentro", "arriba\\..\\..\\escape", "escape", false, true, true},
      {"sube desde la raiz", "..\\..\\tmp\\x", "tmp/x", false, false, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    fs::current_path(inicio_);
    const std::set<std::string> antes = entorno::Entradas(entorno::Raiz());
    const bool existia = fs::exists(unidad / caso.enDisco);
    Crear({"Quarvel", caso.carpetaDestino, "\\Pluvarc"});
    if (caso.timer2Activo) {
      form_->Timer2->start();
      form_->Timer1Timer();
    } else {
      ASSERT_TRUE(EsperarPaso());
    }
    const std::vector<std::string> lineas = form_->Memo1->Lines();
    ASSERT_EQ(lineas.size(), 8u);
    EXPECT_EQ(lineas[5].back(), '\\');
    EXPECT_EQ(lineas[6], "PROCESO DE INSTALACION TERMINADO");
    EXPECT_EQ(lineas[7], "PUEDE INICIAR EL PROGRAMA Quarvel");
    EXPECT_FALSE(form_->Timer1->isActive());
    EXPECT_TRUE(form_->Timer2->isActive());
    EXPECT_EQ(form_->Timer2->interval(), 15000);
    form_->Timer2->stop();

    const fs::path carpeta = unidad / caso.enDisco;
    EXPECT_EQ(fs::is_directory(carpeta), caso.carpetaCreada);
    EXPECT_FALSE(fs::exists(unidad / "noexiste"));
    if (caso.registroAlli) {
      EXPECT_EQ(fs::current_path(), fs::weakly_canonical(carpeta));
      form_.reset();
      EXPECT_EQ(ReadFile(carpeta / "err1.txt").substr(0, 5), "Regis");
      fs::remove(carpeta / "err1.txt");
    } else {
      fs::current_path(inicio_);
      form_.reset();
      fs::remove(inicio_ / "err1.txt");
    }
    std::set<std::string> esperadas;
    if (caso.carpetaCreada && !existia) esperadas.insert("drive_c/" + std::string(caso.enDisco));
    EXPECT_EQ(entorno::Nuevas(entorno::Raiz(), antes), esperadas);
  }
  EXPECT_EQ(ReadFile(unidad / "existente" / "dato.txt"), "intacto");
  EXPECT_EQ(ReadFile(unidad / "archivo"), "no es carpeta");
}

// The command line is split at blanks and started without a shell: shell characters
// reach the program as plain arguments, glued to the program's name they make a name
// that does not exist, and a script without "#!" is not handed to a shell.
TEST_F(VentanaLanzador, ElComandoNoPasaPorUnShell) {
  const fs::path carpeta = entorno::UnidadC() / "shell";
  fs::create_directories(carpeta);
  const fs::path argumentos = entorno::Raiz() / "shell-argumentos.txt";
  fs::remove(argumentos);
  fs::remove(carpeta / "err1.txt");
  entorno::EscribirGuion(carpeta / "Pluvarc", "printf '%s\\n' \"$@\" > '" + argumentos.string() +
                                                  ".tmp'\n"
                                                  "mv '" +
                                                  argumentos.string() + ".tmp' '" + argumentos.string() + "'\n");
  std::ofstream(carpeta / "SinCabecera") << "touch hecho8\n";
  fs::permissions(carpeta / "SinCabecera", fs::perms::owner_all);
  const std::set<std::string> antes = entorno::Entradas(entorno::Raiz());

  const char* comandos[] = {
      "\\Pluvarc ; touch hecho1 $(touch hecho2) `touch hecho3` | touch hecho4 && touch hecho5 > hecho6 $HOME *",
      "\\Pluvarc;touch hecho7",
      "\\SinCabecera",
  };
  for (const char* comando : comandos) {
    SCOPED_TRACE(comando);
    fs::current_path(inicio_);
    Crear({"Quarvel", "shell", comando});
    form_->Timer1Timer();
    form_->Timer2->stop();
    EXPECT_EQ(form_->Memo1->Lines().size(), 8u);
    form_.reset();
  }

  ASSERT_TRUE(entorno::EsperarArchivo(argumentos, 3000));
  EXPECT_EQ(ReadFile(argumentos),
            ";\ntouch\nhecho1\n$(touch\nhecho2)\n`touch\nhecho3`\n|\ntouch\nhecho4\n&&\ntouch\nhecho5\n"
            ">\nhecho6\n$HOME\n*\n");
  QTest::qWait(300);  // time for anything a shell would have started
  EXPECT_EQ(entorno::Nuevas(entorno::Raiz(), antes),
            (std::set<std::string>{"drive_c/shell/err1.txt", "shell-argumentos.txt"}));
}

TEST_F(VentanaLanzador, ElCierreDelUsuarioGuardaElRegistro) {
  Crear({"Mi programa", "cierre", "\\Pluvarc"});
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));

  // The log cannot be created: the error box shows it and the window stays open.
  fs::create_directory(inicio_ / "err1.txt");
  bool cerrada = true;
  const CajaVista caja = ConCajas([&] { cerrada = form_->close(); });
  EXPECT_FALSE(cerrada);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(caja.veces, 1);
  EXPECT_EQ(caja.titulo, QString::fromUtf8(":.: Instalación de Mi programa"));
  EXPECT_EQ(caja.texto, QStringLiteral("Cannot create file err1.txt."));
  EXPECT_EQ(caja.icono, QMessageBox::Critical);
  fs::remove(inicio_ / "err1.txt");

  // A close before Timer1's tick saves the five lines and does no work.
  EXPECT_TRUE(form_->close());
  EXPECT_FALSE(form_->Timer1->isActive());
  const std::string guardado = ReadFile(inicio_ / "err1.txt");
  EXPECT_EQ(std::count(guardado.begin(), guardado.end(), '\n'), 5);
  EXPECT_EQ(guardado.substr(guardado.size() - 2), "\r\n");
  fs::remove(inicio_ / "err1.txt");
  form_.reset();  // the destruction saves the same lines again
  EXPECT_EQ(ReadFile(inicio_ / "err1.txt"), guardado);
  EXPECT_FALSE(fs::exists(entorno::UnidadC() / "cierre"));
}

// The end (Timer2's tick) when the log cannot be written into the program folder: the
// default error box shows the error, and once it is confirmed the launcher ends all the
// same, with exit code 0. The end leaves the process, so it runs in a death test's child.
TEST_F(VentanaLanzador, ElFinSinRegistroMuestraElErrorYTerminaConCero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, not a fork of a running Qt
  const fs::path carpeta = entorno::UnidadC() / "final";
  EXPECT_EXIT(
      {
        Crear({"Quarvel", "final", "\\Pluvarc"});
        form_->Timer1Timer();
        fs::create_directory(carpeta / "err1.txt");
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [] {
          if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "caja %s [%s] %s\n", caja->icon() == QMessageBox::Critical ? "de error" : "otra",
                         caja->windowTitle().toUtf8().constData(), caja->text().toUtf8().constData());
            caja->accept();
          }
        });
        vigia.start(20);
        form_->Timer2Timer();
      },
      ::testing::ExitedWithCode(0),
      "caja de error \\[:\\.: Instalación de Quarvel\\] Cannot create file err1\\.txt\\.\n");
}

// Return and keypad Enter confirm the launcher's boxes, as on Windows: the default error
// box, and the argument error's dialog, whose confirmation ends the launcher at once (in
// a death test's child, before Timer2 would end it). The key goes to the box's window, as
// the user's does.
TEST_F(VentanaLanzador, ReturnYEnterConfirmanLasCajas) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, not a fork of a running Qt
  const struct {
    const char* nombre;
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
  } teclas[] = {{"Return", Qt::Key_Return, Qt::NoModifier}, {"Enter", Qt::Key_Enter, Qt::KeypadModifier}};
  for (const auto& t : teclas) {
    SCOPED_TRACE(t.nombre);
    // Presses the key on the box that is open and tells whether that closed it.
    std::string visto;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        QTest::keyClick(caja->windowHandle(), t.tecla, t.modificadores);
        visto = caja->isVisible() ? "sigue abierta" : "cerrada con la tecla";
        std::fprintf(stderr, "[%s] %s\n", caja->text().toUtf8().constData(), visto.c_str());
        if (caja->isVisible()) caja->reject();
      }
    });
    vigia.start(10);

    Application::Protected([] { throw std::bad_alloc(); });
    EXPECT_EQ(visto, "cerrada con la tecla");

    EXPECT_EXIT(
        {
          EstablecerParametros({"Quarvel"});
          delete CrearVentanaPrincipal();
        },
        ::testing::ExitedWithCode(0), "\\[ERROR 01: El programa debe cerrar\\.\\] cerrada con la tecla\n");
  }
}

// Running out of memory is shown with the runtime's message, like any other error.
TEST_F(VentanaLanzador, SinMemoriaLaCajaDiceOutOfMemory) {
  const CajaVista caja = ConCajas([] { Application::Protected([] { throw std::bad_alloc(); }); });
  EXPECT_EQ(caja.veces, 1);
  EXPECT_EQ(caja.texto, QStringLiteral("Out of memory."));
  EXPECT_EQ(caja.icono, QMessageBox::Critical);
}

// Anything else that escapes a handler is shown by the same box, and the program goes on:
// nothing passes through Qt's event loop.
TEST_F(VentanaLanzador, UnErrorAjenoSeMuestraYElProgramaSigue) {
  struct Ajeno {};
  const CajaVista caja = ConCajas([] {
    QTimer::singleShot(0, [] { Application::Protected([] { throw Ajeno{}; }); });
    QTest::qWait(200);
  });
  EXPECT_EQ(caja.veces, 1);
  EXPECT_EQ(caja.texto, QStringLiteral("Unknown error."));
  EXPECT_EQ(caja.icono, QMessageBox::Critical);
  bool sigue = false;
  QTimer::singleShot(0, [&sigue] { sigue = true; });
  QTest::qWait(50);
  EXPECT_TRUE(sigue);
}

TEST_F(VentanaLanzador, F1AbreElArchivoDeAyudaCuandoExiste) {
  Crear({"P", "ayuda", "\\Pluvarc"});
  form_->Timer1->stop();
  form_->show();
  QApplication::setActiveWindow(form_.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));

  QTest::keyClick(form_->Memo1, Qt::Key_F1);
  EXPECT_FALSE(entorno::EsperarArchivo(entorno::RegistroXdgOpen(), 500));

  fs::create_directories(entorno::UnidadC() / "ayuda");
  std::ofstream(entorno::UnidadC() / "ayuda" / "inst1.hlp") << "ayuda";
  QTest::keyClick(form_->Memo1, Qt::Key_F1);
  ASSERT_TRUE(entorno::EsperarArchivo(entorno::RegistroXdgOpen(), 3000));
  EXPECT_EQ(ReadFile(entorno::RegistroXdgOpen()), (entorno::UnidadC() / "ayuda" / "inst1.hlp").string() + "\n");
}

TEST_F(VentanaLanzador, ElEnlaceDeContactoLlevaElNombreEnElAsunto) {
  Crear({"A&B A\xF1o", "correo", "\\Pluvarc"});
  form_->Timer1->stop();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));

  QTest::mouseClick(form_->LCorreo, Qt::LeftButton);
  ASSERT_TRUE(entorno::EsperarArchivo(entorno::RegistroXdgOpen(), 3000));
  EXPECT_EQ(ReadFile(entorno::RegistroXdgOpen()),
            "mailto:soporte@quarvel.mx?SUBJECT=(omvent_F:.2021-11-09 10:02:406 a. m.*._) "
            "USUARIO INSTALANDO EL PROGRAMA A%26B A%C3%B1o\n");
}

}  // namespace
