/*
 * Asks for an article by code or barcode, or, in code-only mode, for a code and a quantity that
 * are handed back without a look-up on leaving the code. In article mode, leaving the code runs
 * verificarCodigo, which either stores the article in m_art and enables the accept button or
 * rejects the code with a message in the status bar. The search button and F3 try the typed code
 * first and open the article list only if that fails. The state of the accept button is the
 * window's validity, since validar returns it. m_verificado holds the text already dealt with, so
 * the several events that end an edit lead to one look-up.
 */
#include "ArticulosCodigo.h"

#include "ArticulosMuestra.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"

#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace GanchosArticulosCodigo {
std::function<QRect()> geometriaEditor;
} // namespace GanchosArticulosCodigo

namespace {

const QString kTitulo = QStringLiteral("Ingrese Código Artículo");
// Value of Estado that makes verificarCodigo refuse an article even though it exists.
constexpr quint8 kEstadoDesactivo = 21;
constexpr quint8 kTipoPrecioPublico = 2;

class TFrmArticulosCodigo : public DialogoBase {
public:
    TFrmArticulosCodigo(const QString& caption, bool soloCodigo)
        : DialogoBase(PropietarioDialogo(), false)
        , m_soloCodigo(soloCodigo)
    {
        setObjectName(QStringLiteral("FrmArticulosCodigo"));
        setWindowTitle(caption.isEmpty() ? kTitulo : caption);
        // An IdArticulo of 0 means that no article is held; setArticulo, reject and buscar depend
        // on it.
        LimpiaRArticulo(m_art);
        auto* campos = new QFormLayout;
        auto* fila = new QHBoxLayout;
        m_codigo = new QLineEdit(this);
        m_codigo->setObjectName(QStringLiteral("EdtCodigo"));
        m_codigo->setMaxLength(20);
        m_codigo->setMinimumWidth(200);
        m_buscar = new QPushButton(QStringLiteral("&Buscar [F3]"), this);
        m_buscar->setObjectName(QStringLiteral("BtnBuscar"));
        m_buscar->setAutoDefault(false);
        fila->addWidget(m_codigo, 1);
        fila->addWidget(m_buscar);
        campos->addRow(QStringLiteral("Código / Código de Barras"), fila);
        m_descripcion = new QLineEdit(this);
        m_descripcion->setObjectName(QStringLiteral("EdtDescripcion"));
        m_descripcion->setReadOnly(true);
        m_descripcion->setFocusPolicy(Qt::NoFocus);
        m_descripcion->setMinimumWidth(380);
        campos->addRow(QString(), m_descripcion);
        m_cantidad = new QDoubleSpinBox(this);
        m_cantidad->setObjectName(QStringLiteral("EdtCantidad"));
        m_cantidad->setRange(-999999999.0, 999999999.0);
        // A negative setting counts as no decimals.
        m_cantidad->setDecimals(qMax(0, GetDecimalesUnidades()));
        m_cantidad->setValue(1);
        m_etiquetaCantidad = new QLabel(QStringLiteral("Cantidad"), this);
        campos->addRow(m_etiquetaCantidad, m_cantidad);
        m_etiquetaCantidad->setVisible(soloCodigo);
        m_cantidad->setVisible(soloCodigo);
        m_cuerpo->addLayout(campos);
        m_cuerpo->addLayout(m_filaBotones);
        m_barra = new QStatusBar(this);
        m_barra->setSizeGripEnabled(false);
        m_cuerpo->addWidget(m_barra);
        // Stays disabled until there is an article, or in code-only mode a typed code.
        botonAceptar()->setEnabled(false);

        EditEnMayusculas(m_codigo);
        connect(m_codigo, &QLineEdit::editingFinished, this, [this] { salirDelCodigo(); });
        // Enter in the code (a scanner ends every code with it) only leaves the code: the same key
        // must not also press the button the look-up focuses.
        m_codigo->installEventFilter(this);
        connect(m_buscar, &QPushButton::clicked, this, [this] { buscar(); });
        if (soloCodigo) {
            // The buttons are for the mouse: Tab goes from the code to the quantity only.
            for (QPushButton* b : { m_buscar, botonAceptar(), botonCancelar() })
                b->setFocusPolicy(Qt::ClickFocus);
        }
        // The code is in upper case whatever the setting says; the setting extends this to the
        // window's other edits.
        if (DtMod && DtMod->SucursalBool(QStringLiteral("TodosLosCamposEnMayuscula")))
            EditsEnMayusculas(this);
    }

    // A starting article can be accepted at once. m_verificado is not touched, so leaving the code
    // still looks it up one time.
    void setArticulo(const TRArticulo& a)
    {
        m_art = a;
        if (!m_soloCodigo && m_art.IdArticulo != 0) {
            m_codigo->setText(m_art.Codigo);
            m_descripcion->setText(m_art.Descripcion);
            botonAceptar()->setEnabled(true);
        }
    }
    const TRArticulo& articulo() const { return m_art; }
    QString codigo() const { return m_codigo->text().trimmed(); }
    double cantidad() const { return m_cantidad->value(); }

    // Places the window, centred on the main one unless this is the quick entry and the editor's
    // geometry is known.
    void ubicar()
    {
        if (!m_soloCodigo) {
            CentrarEnVentanaPrincipal(this);
            return;
        }
        const QRect editor = GanchosArticulosCodigo::geometriaEditor ? GanchosArticulosCodigo::geometriaEditor() : QRect();
        if (editor.isEmpty()) {
            CentrarEnVentanaPrincipal(this);
            return;
        }
        // height() is right for the move only after the layout has set the size. With an editor
        // 700 high and a window 150 high, the top goes to 700 - 150 + 50 = 600.
        adjustSize();
        move(editor.left(), editor.height() - height() + 50);
    }

    // The look-up of the typed code; true when an article that may be accepted was found.
    bool verificarCodigo()
    {
        m_barra->clearMessage();
        const QString codigo = m_codigo->text().trimmed();
        // Noted before the look-up and untrimmed, because salirDelCodigo compares it with the raw
        // text. A rejected code is therefore not looked up again until it is edited.
        m_verificado = m_codigo->text();
        if (codigo.isEmpty())
            return false;
        TRArticulo a;
        // The length of the trimmed text picks the key: 10 characters search by Codigo, a 13-digit
        // barcode by CodigoExtenso.
        const bool hallado = LeerArticulo(
            codigo.size() <= kLargoCodigoArticulo ? LeerArtXCodigo : LeerArtXCodigoExtenso, codigo, a);
        if (hallado && a.Estado == kEstadoDesactivo) {
            rechazar(QStringLiteral("El Artículo \"") + codigo + QStringLiteral("\" se encuentra desactivo."));
            return false;
        }
        if (!hallado) {
            rechazar(QStringLiteral("El Artículo \"") + codigo + QStringLiteral("\" no existe"));
            return false;
        }
        m_art = a;
        mostrarHallado();
        return true;
    }

    QString estado() const { return m_barra->currentMessage(); }

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F3) {
            buscar();
            return;
        }
        // F2 is swallowed while there is nothing to accept.
        if (evento->key() == Qt::Key_F2 && !botonAceptar()->isEnabled())
            return;
        DialogoBase::keyPressEvent(evento);
    }

    // Esc and "&Cancelar" first let go of the article found; only then do they close.
    void reject() override
    {
        // Closing the window also ends in reject(), so m_cerrando tells the two apart; without it
        // the first click on the close button would only clear the article and leave the window
        // open.
        if (!m_cerrando && m_art.IdArticulo != 0) {
            LimpiaRArticulo(m_art);
            botonAceptar()->setEnabled(false);
            m_codigo->clear();
            m_descripcion->clear();
            m_verificado.clear();
            m_codigo->setFocus();
            return;
        }
        DialogoBase::reject();
    }

    void closeEvent(QCloseEvent* evento) override
    {
        m_cerrando = true;
        DialogoBase::closeEvent(evento);
        m_cerrando = false;
    }

    // Code that enables or disables the accept button also changes this answer, so the button must
    // be set before accept() is called.
    bool validar() override { return botonAceptar()->isEnabled(); }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Returning true keeps the key from the line edit and the dialog, so editingFinished does
        // not come from Enter and salirDelCodigo has to be called here.
        if (objeto == m_codigo && evento->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(evento)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                salirDelCodigo();
                return true;
            }
        }
        return DialogoBase::eventFilter(objeto, evento);
    }

private:
    // Drops any article held before and returns the focus to the code, whose text is left in place
    // to be corrected.
    void rechazar(const QString& mensaje)
    {
        LimpiaRArticulo(m_art);
        botonAceptar()->setEnabled(false);
        m_descripcion->clear();
        m_barra->showMessage(mensaje);
        m_codigo->setFocus();
    }

    // Shows m_art, which must be set first. An article found by its barcode has the text replaced
    // by its Codigo, and m_verificado follows so that the replacement is not taken for a new code.
    void mostrarHallado()
    {
        botonAceptar()->setEnabled(true);
        m_codigo->setText(m_art.Codigo);
        m_verificado = m_codigo->text();
        m_descripcion->setText(m_art.Descripcion);
        botonAceptar()->setFocus();
    }

    void salirDelCodigo()
    {
        // Enter and the loss of focus both end the edit: one look-up per typed code.
        if (m_codigo->text() == m_verificado || isHidden())
            return;
        // In code-only mode, ending the edit of a non-blank code accepts the window at once, with
        // the quantity as it stands at that moment. m_verificado is set before accept() so that a
        // further end of edit finds nothing to do.
        if (m_soloCodigo) {
            if (m_codigo->text().trimmed().isEmpty())
                return;
            botonAceptar()->setEnabled(true);
            m_verificado = m_codigo->text();
            accept();
            return;
        }
        verificarCodigo();
    }

    // With a code that exists and is active the list is not opened. If the list is cancelled or
    // returns no article, the window stays as verificarCodigo left it.
    void buscar()
    {
        if (verificarCodigo())
            return;
        TRArticulo a;
        LimpiaRArticulo(a);
        if (AbrirArticulosMuestra(ArtOrdXDescripcion, kTipoPrecioPublico, QString(), TSOBTiposArticulos {}, true, true,
                false, a)
                != mrOk
            || a.IdArticulo == 0)
            return;
        m_barra->clearMessage();
        m_art = a;
        mostrarHallado();
    }

    bool m_soloCodigo;
    bool m_cerrando = false;
    TRArticulo m_art;
    QString m_verificado;
    QLineEdit* m_codigo;
    QLineEdit* m_descripcion;
    QPushButton* m_buscar;
    QLabel* m_etiquetaCantidad;
    QDoubleSpinBox* m_cantidad;
    QStatusBar* m_barra;
};

} // namespace

int AbrirArticulosCodigo(const QString& Caption, TRArticulo& Art)
{
    GuardaEnterComoTab enterComoTab(true);
    auto* form = new TFrmArticulosCodigo(Caption, false);
    form->setArticulo(Art);
    form->ubicar();
    // The article is copied out in the callback, while the form still exists. Art changes only on
    // mrOk.
    return EjecutarYLiberar(form, [&](int resultado) {
        if (resultado == mrOk)
            Art = form->articulo();
    });
}

int AbrirArticulosCodigoCant(const QString& Caption, QString& Codigo, double& Cantidad)
{
    GuardaEnterComoTab enterComoTab(true);
    // Cleared before the window opens, so a cancel leaves Codigo empty, while Cantidad keeps the
    // caller's value.
    Codigo.clear();
    auto* form = new TFrmArticulosCodigo(Caption, true);
    form->ubicar();
    return EjecutarYLiberar(form, [&](int resultado) {
        if (resultado == mrOk) {
            Codigo = form->codigo();
            Cantidad = form->cantidad();
        }
    });
}
