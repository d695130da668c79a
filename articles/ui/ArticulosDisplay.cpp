/*
 * Runs a full-screen price lookup that keeps going from one code to the next. Enter in the code
 * field starts buscar, which fills the shared article record m_a, and mostrar then redraws the
 * right-hand panel from that record. An article id of 0 is the signal for the idle or not-found
 * look, so the search result itself is not examined. The field is emptied after each lookup, ready
 * for the next code.
 */
#include "ArticulosDisplay.h"

#include "ConsultaPrecios.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "ImagenesArticulos.h"

#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kBarCode = QStringLiteral(":/recursos/consultaprecios/BarCode.gif");
// Two different cases: SinArticulo is shown when there is no article, SinImagen when the article
// exists but no picture of it could be loaded.
const QString kSinArticulo = QStringLiteral(":/recursos/consultaprecios/SinArticulo.gif");
const QString kSinImagen = QStringLiteral(":/recursos/consultaprecios/SinImagen.gif");

// Makes a centred, wrapping label. It has no parent until a layout takes it in, and an empty color
// leaves the default text colour.
QLabel* etiqueta(const char* nombre, int puntos, bool negrita, const QString& color = QString())
{
    auto* l = new QLabel;
    l->setObjectName(QLatin1String(nombre));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSize(puntos);
    f.setBold(negrita);
    l->setFont(f);
    if (!color.isEmpty())
        l->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    return l;
}

class TFrmArticulosDisplay : public QDialog {
public:
    TFrmArticulosDisplay()
    {
        setObjectName(QStringLiteral("FrmArticulosDisplay"));
        setWindowTitle(QStringLiteral("Consulta los Precios"));
        setWindowFlag(Qt::FramelessWindowHint);
        setStyleSheet(QStringLiteral("QDialog { background: white; }"));
        // Read once per opening, so later changes to the options show the next time the display is
        // opened.
        m_op = OpcionesConsultaPrecios();

        auto* raiz = new QVBoxLayout(this);
        raiz->setContentsMargins(0, 0, 0, 0);
        auto* banner = etiqueta("Banner", 26, true, QStringLiteral("white"));
        const QString empresa = DtMod ? DtMod->EntidadTexto(QStringLiteral("Nombre")).trimmed() : QString();
        banner->setText(empresa.isEmpty() ? QStringLiteral("Consulta los Precios") : empresa);
        // Replaces the style sheet set by etiqueta, which is why the white text colour is given
        // again.
        banner->setStyleSheet(QStringLiteral("color: white; background: #e07000; padding: 14px;"));
        raiz->addWidget(banner);

        auto* cuerpo = new QHBoxLayout;
        cuerpo->setContentsMargins(24, 24, 24, 24);
        auto* izquierda = new QFrame;
        izquierda->setObjectName(QStringLiteral("ColumnaIzquierda"));
        izquierda->setFixedWidth(40);
        izquierda->setStyleSheet(QStringLiteral("background: #3c78c8;"));
        cuerpo->addWidget(izquierda);

        auto* medio = new QVBoxLayout;
        medio->addStretch();
        m_animacion = new QLabel;
        m_animacion->setObjectName(QStringLiteral("Animacion"));
        m_animacion->setAlignment(Qt::AlignCenter);
        medio->addWidget(m_animacion);
        m_codigo = new QLineEdit;
        m_codigo->setObjectName(QStringLiteral("Codigo"));
        m_codigo->setAlignment(Qt::AlignCenter);
        m_codigo->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_codigo));
        QFont fc = m_codigo->font();
        fc.setPointSize(22);
        m_codigo->setFont(fc);
        medio->addWidget(m_codigo);
        medio->addStretch();
        cuerpo->addLayout(medio, 2);

        auto* marco = new QGroupBox(QStringLiteral("Consulta los Precios"));
        marco->setObjectName(QStringLiteral("Marco"));
        QFont fm = marco->font();
        fm.setPointSize(14);
        fm.setBold(true);
        marco->setFont(fm);
        auto* derecha = new QVBoxLayout(marco);
        m_imagen = new QLabel;
        m_imagen->setObjectName(QStringLiteral("Imagen"));
        m_imagen->setAlignment(Qt::AlignCenter);
        m_imagen->setMinimumSize(160, 160);
        // Ignoring the pixmap's size hint keeps the layout steady when pictures of different sizes
        // follow each other; the 160 x 160 minimum still holds.
        m_imagen->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        derecha->addWidget(m_imagen, 1);
        m_descripcion = etiqueta("Descripcion", 18, true);
        m_marca = etiqueta("Marca", 14, false, QStringLiteral("#6e6e6e"));
        m_precio = etiqueta("Precio", 22, true, QStringLiteral("#c81e1e"));
        m_descuento = etiqueta("Descuento", 14, true, QStringLiteral("#e07000"));
        for (QLabel* l : { m_descripcion, m_marca, m_precio, m_descuento }) {
            l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
            derecha->addWidget(l);
        }
        cuerpo->addWidget(marco, 3);
        raiz->addLayout(cuerpo, 1);

        // The animation plays from memory: nothing of it needs to be on disk.
        QFile gif(kBarCode);
        if (gif.open(QIODevice::ReadOnly)) {
            m_bytesGif = gif.readAll();
            // QMovie goes on reading its device while it plays, so the bytes and the buffer are
            // members, whereas the QFile can be a local.
            m_buffer.setData(m_bytesGif);
            m_buffer.open(QIODevice::ReadOnly);
            m_movie = new QMovie(&m_buffer, QByteArray("gif"), this);
            m_animacion->setMovie(m_movie);
            m_movie->start();
        }
        connect(m_codigo, &QLineEdit::returnPressed, this, [this] { buscar(); });
        // Has to come after the labels are created, since it writes to them.
        mostrar();
        if (QScreen* s = screen())
            setGeometry(s->geometry());
        setWindowState(Qt::WindowFullScreen);
        // A zero timer fires once the event loop is running, so the focus is set after the
        // constructor has finished.
        QTimer::singleShot(0, m_codigo, [this] { m_codigo->setFocus(); });
    }

    // Null when the animation resource could not be opened.
    QMovie* movie() const { return m_movie; }

private:
    void buscar()
    {
        // The validator accepts an empty text too, so Enter on an empty field arrives here and
        // must not start a search.
        if (m_codigo->text().isEmpty())
            return;
        BuscaArticuloConsultaPrecios(m_codigo->text(), m_op, m_a);
        mostrar();
        m_codigo->clear();
        m_codigo->setFocus();
    }

    void mostrar()
    {
        // Clearing the four labels keeps the previous article's price from staying on screen after
        // a code that was not found.
        if (m_a.IdArticulo == 0) {
            for (QLabel* l : { m_descripcion, m_marca, m_precio, m_descuento })
                l->clear();
            m_imagen->setPixmap(QPixmap(kSinArticulo));
            return;
        }
        m_descripcion->setText(m_a.Descripcion);
        // Stays empty for an article without a brand, which blanks the label instead of leaving
        // the previous brand.
        QString marca;
        if (m_a.IdMarca != 0)
            GetNombreMarca(m_a.IdMarca, marca);
        m_marca->setText(marca.trimmed());
        m_precio->setText(LineaPrecioConsulta(m_a, m_op));
        m_descuento->setText(LineaDescuentoConsulta(m_a, m_op));
        QPixmap foto;
        QString archivo;
        if (LeerImagenArticulo(m_a.IdArticulo, archivo)) {
            foto.load(archivo);
            // The pixmap is in memory by now, so the temporary file can go whether or not it could
            // be decoded.
            QFile::remove(archivo);
        }
        if (foto.isNull())
            foto.load(kSinImagen);
        // Fits the picture into 240 x 240 and keeps its proportions: 800 x 600 becomes 240 x 180,
        // and 120 x 60 is enlarged to 240 x 120.
        m_imagen->setPixmap(foto.scaled(240, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    TOpcionesConsultaPrecios m_op;
    TRArticulo m_a;
    QByteArray m_bytesGif;
    QBuffer m_buffer;
    QMovie* m_movie = nullptr;
    QLabel* m_animacion = nullptr;
    QLineEdit* m_codigo = nullptr;
    QLabel* m_imagen = nullptr;
    QLabel* m_descripcion = nullptr;
    QLabel* m_marca = nullptr;
    QLabel* m_precio = nullptr;
    QLabel* m_descuento = nullptr;
};

} // namespace

void MostrarArticulosDisplay()
{
    // The window has no frame and so no close button; Escape, handled by QDialog, ends exec.
    TFrmArticulosDisplay form;
    form.exec();
}
