/*
 * Shows one cheque at a time in a modal dialog whose fields are all read-only. An index model
 * supplies the ids, m_pos is the row being viewed, and ir() reads that row's cheque into m_cheque
 * and has mostrar() repaint the widgets from it. Buttons and keys either change the row or act on
 * m_cheque through the data functions, after which the affected part is read again instead of
 * being patched on screen. Widgets must therefore all exist before the first ir(), and after every
 * reload of the index a row has to be chosen again. AbrirChequesABM runs the dialog and hands the
 * chosen cheque back to the caller.
 */
#include "ChequesABM.h"

#include "AbrirArchivo.h"
#include "AplicaPermisos.h"
#include "ChequeNuevo.h"
#include "ChequesDatos.h"
#include "ComprobantesABM.h"
#include "DlgFecha.h"
#include "DtMod.h"
#include "DtModCheques.h"
#include "DtModCuentas.h"
#include "DtModDivisas.h"
#include "ElegirImagen.h"
#include "IntDlg.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkScanner.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace GanchosCheques {
// Starts empty. mostrar() greys the print button while it is, and the click handler tests it
// again, because calling an empty std::function throws.
std::function<void(const TRCheque&)> imprimirChequePropio;
} // namespace GanchosCheques

namespace {

const QString kTitulo = QStringLiteral("Cheques - Datos");

// Builds a display-only field. Click focus keeps it out of the Tab order but still lets the user
// select and copy the text. An ancho of 0 leaves the default minimum width.
QLineEdit* Dato(QWidget* padre, const char* nombre, int ancho = 0)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    if (ancho > 0)
        e->setMinimumWidth(ancho);
    return e;
}

// The box ignores the mouse and takes no focus, so only setChecked() in mostrar() can alter it.
// Disabling it would have the same effect but would also grey the text.
QCheckBox* Marca(const QString& texto, QWidget* padre, const char* nombre)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QLatin1String(nombre));
    c->setAttribute(Qt::WA_TransparentForMouseEvents);
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

// An invalid date gives an empty text, which is how a blank record or an event that has not
// happened yet shows up; 5 March 2024 gives "05/03/2024".
QString Fecha(const QDate& f)
{
    return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Has no signals or slots of its own: every connection goes to a lambda or to an existing QDialog
// slot, so the class can live in this .cpp without Q_OBJECT.
class TFrmChequesABM : public QDialog {
public:
    TFrmChequesABM()
        : m_indice(new QSqlQueryModel(this))
        , m_imagenes(new QSqlQueryModel(this))
    {
        setObjectName(QStringLiteral("FrmChequesABM"));
        setWindowTitle(kTitulo);
        // The two actions are connected to nothing here. They exist so that permissions can be
        // applied to them by object name and then read back with EsAccionHabilitada() for the
        // pictures tab and the reconciliation panel.
        auto* actScan = new QAction(QStringLiteral("Imagenes"), this);
        actScan->setObjectName(QStringLiteral("ActChqScan"));
        auto* actConciliacion = new QAction(QStringLiteral("Conciliación"), this);
        actConciliacion->setObjectName(QStringLiteral("ActBancosConciliacion"));
        addAction(actScan);
        addAction(actConciliacion);
        // Must come after both addAction() calls and before the EsAccionHabilitada() tests further
        // down, which depend on its outcome.
        AplicaPermisosUsuario(this);

        auto* principal = new QVBoxLayout(this);
        auto* cuerpo = new QHBoxLayout;
        auto* izquierda = new QVBoxLayout;
        principal->addLayout(cuerpo, 1);
        cuerpo->addLayout(izquierda, 1);

        auto* arriba = new QHBoxLayout;
        arriba->addWidget(new QLabel(QStringLiteral("Número Interno :"), this));
        m_nroInterno = Dato(this, "EdtNroInterno", 90);
        arriba->addWidget(m_nroInterno);
        m_aviso = new QLabel(this);
        m_aviso->setObjectName(QStringLiteral("LblAviso"));
        QFont negrita = m_aviso->font();
        negrita.setBold(true);
        m_aviso->setFont(negrita);
        arriba->addWidget(m_aviso, 1);
        izquierda->addLayout(arriba);

        auto* datos = new QGroupBox(this);
        auto* g = new QGridLayout(datos);
        m_nroCheque = Dato(datos, "EdtNroCheque");
        m_fechaEmision = Dato(datos, "EdtFechaEmision");
        m_fechaDeposito = Dato(datos, "EdtFechaDeposito");
        m_cambiarFecha = new QPushButton(QStringLiteral("..."), datos);
        m_cambiarFecha->setObjectName(QStringLiteral("BtnCambiarFechaDeposito"));
        m_cambiarFecha->setToolTip(QStringLiteral("Cambiar Fecha Depósito"));
        m_cambiarFecha->setFixedWidth(32);
        m_codBanco = Dato(datos, "EdtCodBanco");
        m_banco = Dato(datos, "EdtBanco", 200);
        m_enCartera = Marca(QStringLiteral("en Cartera"), datos, "ChkEnCartera");
        m_clase = Dato(datos, "EdtClase");
        m_noALaOrden = Marca(QStringLiteral("No a la Orden"), datos, "ChkNoALaOrden");
        m_electronico = Marca(QStringLiteral("Es Electrónico"), datos, "ChkElectronico");
        m_importe = Dato(datos, "EdtImporte");
        m_importe->setAlignment(Qt::AlignRight);
        m_divisa = Dato(datos, "EdtDivisa");
        m_firmante = Dato(datos, "EdtFirmante", 200);
        m_cuit = Dato(datos, "EdtCUIT");
        g->addWidget(new QLabel(QStringLiteral("Nro.de Cheque :"), datos), 0, 0);
        g->addWidget(m_nroCheque, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Fecha de Emision"), datos), 0, 2);
        g->addWidget(m_fechaEmision, 0, 3);
        g->addWidget(new QLabel(QStringLiteral("Fecha Depósito"), datos), 1, 2);
        auto* deposito = new QHBoxLayout;
        deposito->addWidget(m_fechaDeposito);
        deposito->addWidget(m_cambiarFecha);
        g->addLayout(deposito, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("Cod.Bco :"), datos), 1, 0);
        g->addWidget(m_codBanco, 1, 1);
        g->addWidget(m_banco, 2, 0, 1, 3);
        g->addWidget(m_enCartera, 2, 3);
        g->addWidget(new QLabel(QStringLiteral("Clase :"), datos), 3, 0);
        g->addWidget(m_clase, 3, 1);
        g->addWidget(m_noALaOrden, 3, 2);
        g->addWidget(m_electronico, 3, 3);
        g->addWidget(new QLabel(QStringLiteral("Importe :"), datos), 4, 0);
        g->addWidget(m_importe, 4, 1);
        g->addWidget(new QLabel(QStringLiteral("Divisa :"), datos), 4, 2);
        g->addWidget(m_divisa, 4, 3);
        g->addWidget(new QLabel(QStringLiteral("Firmante :"), datos), 5, 0);
        g->addWidget(m_firmante, 5, 1, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("C.U.I.T"), datos), 6, 0);
        g->addWidget(m_cuit, 6, 1);
        izquierda->addWidget(datos);

        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("TabCheque"));
        m_tabs->addTab(crearTabMovimiento(true), QStringLiteral("Ingreso"));
        m_tabs->addTab(crearTabMovimiento(false), QStringLiteral("Egreso"));
        // The page is built even when the user may not see it, because cargarImagenes() uses its
        // grid and label for every cheque shown.
        m_tabImagenes = crearTabImagenes();
        if (EsAccionHabilitada(actScan))
            m_tabs->addTab(m_tabImagenes, QStringLiteral("Imagenes"));
        else
            m_tabImagenes->hide();
        // Without a tab the page is still a child of the dialog but sits in no layout; if it were
        // not hidden it would be painted over the top left corner.
        m_tabs->setCurrentIndex(0);
        izquierda->addWidget(m_tabs, 1);

        m_panelConciliacion = new QGroupBox(this);
        auto* conc = new QHBoxLayout(m_panelConciliacion);
        m_fechaConciliacion = Dato(m_panelConciliacion, "EdtFechaConciliacion");
        m_respConciliacion = Dato(m_panelConciliacion, "EdtResponsableConciliacion");
        conc->addWidget(new QLabel(QStringLiteral("Fecha Conciliación :"), m_panelConciliacion));
        conc->addWidget(m_fechaConciliacion);
        conc->addWidget(new QLabel(QStringLiteral("Responsable :"), m_panelConciliacion));
        conc->addWidget(m_respConciliacion, 1);
        // Only visibility depends on the permission; mostrar() fills the two fields either way.
        m_panelConciliacion->setVisible(EsAccionHabilitada(actConciliacion));
        izquierda->addWidget(m_panelConciliacion);

        auto* derecha = new QVBoxLayout;
        auto* navegacion = new QHBoxLayout;
        // paso is the code that mover() understands: -2 first, -1 previous, 1 next, 2 last. The
        // keyboard handler uses the same codes.
        const struct {
            const char* texto;
            const char* nombre;
            int paso;
        } movimientos[] = { { "|<", "BtnPrimero", -2 }, { "<", "BtnAnterior", -1 },
            { ">", "BtnSiguiente", 1 }, { ">|", "BtnUltimo", 2 } };
        for (const auto& m : movimientos) {
            auto* b = new QPushButton(QString::fromLatin1(m.texto), this);
            b->setObjectName(QLatin1String(m.nombre));
            b->setFixedWidth(34);
            // Push buttons inside a QDialog are auto-default, so without this Enter could trigger
            // a navigation step.
            b->setAutoDefault(false);
            // Copied so that the lambda holds its own value; m refers to an array that is gone
            // once the constructor ends.
            const int paso = m.paso;
            connect(b, &QPushButton::clicked, this, [this, paso] { mover(paso); });
            navegacion->addWidget(b);
        }
        derecha->addLayout(navegacion);
        m_busca = boton(QStringLiteral("&Busca"), "BtnBusca");
        m_agregar = boton(QStringLiteral("Agregar Cheque &Propio"), "BtnAgregarPropio");
        m_eliminar = boton(QStringLiteral("&Eliminar"), "BtnEliminar");
        m_imprimir = boton(QStringLiteral("&Imprimir"), "BtnImprimir");
        for (QPushButton* b : { m_busca, m_agregar, m_eliminar, m_imprimir })
            derecha->addWidget(b);
        derecha->addStretch(1);
        cuerpo->addLayout(derecha);

        auto* abajo = new QHBoxLayout;
        m_idCheque = new QLabel(this);
        m_idCheque->setObjectName(QStringLiteral("LblIdCheque"));
        HabilitaSoloTecnico(m_idCheque);
        auto* aceptar = boton(QStringLiteral("&Aceptar [F2]"), "BtnAceptar");
        auto* cancelar = boton(QStringLiteral("&Cancelar"), "BtnCancelar");
        abajo->addWidget(m_idCheque);
        abajo->addStretch(1);
        abajo->addWidget(aceptar);
        abajo->addWidget(cancelar);
        principal->addLayout(abajo);
        m_barra = new QStatusBar(this);
        m_barra->setSizeGripEnabled(false);
        m_cantidad = new QLabel(this);
        m_cantidad->setObjectName(QStringLiteral("LblCantidad"));
        m_barra->addWidget(m_cantidad);
        principal->addWidget(m_barra);

        connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_busca, &QPushButton::clicked, this, [this] { buscar(); });
        connect(m_agregar, &QPushButton::clicked, this, [this] { agregarPropio(); });
        connect(m_eliminar, &QPushButton::clicked, this, [this] { eliminar(); });
        // Reads m_cheque at the moment of the click, so it prints the cheque then on screen. The
        // id test covers the blank record.
        connect(m_imprimir, &QPushButton::clicked, this, [this] {
            if (GanchosCheques::imprimirChequePropio && m_cheque.Id_Cheque != 0)
                GanchosCheques::imprimirChequePropio(m_cheque);
        });
        connect(m_cambiarFecha, &QPushButton::clicked, this, [this] { cambiarFechaDeposito(); });

        // Kept at the end because ir() reaches mostrar(), which writes to nearly every widget
        // created above. With an empty list ir(0) simply shows a blank cheque.
        cargarIndice();
        ir(0);
        resize(880, 640);
    }
    // Undoes the RegistrarGrilla() of crearTabImagenes(). It runs here because the grid is still
    // alive: Qt deletes child widgets later, in the base class destructor.
    ~TFrmChequesABM() override { LiberarGrilla(m_gridImagenes); }

    // Moves to the cheque; false when it is not in the list.
    bool ubicar(int idCheque)
    {
        // Linear search by id, stopping at the first match. On a miss neither m_pos nor m_cheque
        // changes, so the cheque on screen stays as it was.
        for (int f = 0; f < m_indice->rowCount(); ++f) {
            if (m_indice->record(f).value(QStringLiteral("Id_Cheque")).toInt() == idCheque) {
                ir(f);
                return true;
            }
        }
        return false;
    }
    // Refers to the dialog's own record, so it changes with each move and is valid only while the
    // dialog exists.
    const TRCheque& chequeActual() const { return m_cheque; }

protected:
    // Sees just the keys that the focused child left unhandled: after a click in a text field,
    // Home and End move its cursor instead of changing the cheque.
    void keyPressEvent(QKeyEvent* e) override
    {
        switch (e->key()) {
        case Qt::Key_F2:
            accept();
            return;
        case Qt::Key_Home:
            mover(-2);
            return;
        case Qt::Key_PageUp:
            mover(-1);
            return;
        case Qt::Key_PageDown:
            mover(1);
            return;
        case Qt::Key_End:
            mover(2);
            return;
        default:
            // Everything else goes to QDialog, which among other things closes the dialog on
            // Escape.
            QDialog::keyPressEvent(e);
        }
    }

private:
    // Makes a button that Enter does not trigger by default; the caller places it in a layout and
    // connects it.
    QPushButton* boton(const QString& texto, const char* nombre)
    {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        return b;
    }

    // Builds the receipt or the delivery page from the same layout. ingreso selects the captions,
    // the object names and which of m_ingreso and m_egreso receives the pointers, so mostrar() can
    // fill both pages later.
    QWidget* crearTabMovimiento(bool ingreso)
    {
        auto* tab = new QWidget(this);
        auto* f = new QGridLayout(tab);
        const QString sufijo = ingreso ? QStringLiteral("Ingreso") : QStringLiteral("Egreso");
        TControlesMovimiento& c = ingreso ? m_ingreso : m_egreso;
        c.codigo = Dato(tab, ingreso ? "EdtCodRecibidoDe" : "EdtCodEntregadoA");
        c.nombre = Dato(tab, ingreso ? "EdtRecibidoDe" : "EdtEntregadoA", 220);
        c.fecha = Dato(tab, ingreso ? "EdtRecibidoEl" : "EdtEntregadoEl");
        c.comprobante = Dato(tab, ingreso ? "EdtComprobanteIngreso" : "EdtComprobanteEgreso", 180);
        c.ver = new QPushButton(QStringLiteral("Ver Comprobante"), tab);
        c.ver->setObjectName(QStringLiteral("BtnVerComprobante") + sufijo);
        c.ver->setAutoDefault(false);
        c.concepto = Dato(tab, ingreso ? "EdtConceptoIngreso" : "EdtConceptoEgreso");
        c.responsable = Dato(tab, ingreso ? "EdtResponsableIngreso" : "EdtResponsableEgreso");
        f->addWidget(
            new QLabel(ingreso ? QStringLiteral("Recibido De") : QStringLiteral("Entregado A"), tab), 0, 0);
        f->addWidget(c.codigo, 0, 1);
        f->addWidget(c.nombre, 0, 2, 1, 2);
        f->addWidget(
            new QLabel(ingreso ? QStringLiteral("Recibido el") : QStringLiteral("Entregado el"), tab), 1, 0);
        f->addWidget(c.fecha, 1, 1);
        f->addWidget(new QLabel(QStringLiteral("Comprobante ") + sufijo + QStringLiteral(" :"), tab), 2, 0);
        f->addWidget(c.comprobante, 2, 1, 1, 2);
        f->addWidget(c.ver, 2, 3);
        f->addWidget(new QLabel(QStringLiteral("Concepto"), tab), 3, 0);
        f->addWidget(c.concepto, 3, 1, 1, 3);
        f->addWidget(new QLabel(QStringLiteral("Responsable"), tab), 4, 0);
        f->addWidget(c.responsable, 4, 1, 1, 3);
        f->setRowStretch(5, 1);
        // Captures the flag and not the id: the page is built once, while the document id changes
        // with every cheque. An id of 0 means there is no document to open.
        connect(c.ver, &QPushButton::clicked, this, [this, ingreso] {
            const int id = ingreso ? m_cheque.Id_Comprobante_Ingreso : m_cheque.Id_Comprobante_Egreso;
            if (id != 0)
                AbrirComprobantesABM(id);
        });
        return tab;
    }

    QWidget* crearTabImagenes()
    {
        auto* tab = new QWidget(this);
        auto* v = new QHBoxLayout(tab);
        m_gridImagenes = new QTableView(tab);
        m_gridImagenes->setObjectName(QStringLiteral("GrdImagenes"));
        // Child of the viewport, so it lies over the empty grid instead of taking space in a
        // layout. Nothing sizes it automatically; cargarImagenes() does that.
        m_sinImagenes = new QLabel(QStringLiteral("Sin documentos"), m_gridImagenes->viewport());
        m_sinImagenes->setAlignment(Qt::AlignCenter);
        RegistrarGrilla(m_gridImagenes, false, m_imagenes);
        v->addWidget(m_gridImagenes, 1);
        auto* botones = new QVBoxLayout;
        const struct {
            const char* texto;
            const char* nombre;
        } defs[] = { { "Abrir", "BtnAbrirImagen" }, { "Descargar", "BtnDescargarImagen" },
            { "Nueva Imagen", "BtnNuevaImagen" }, { "Scanear Cheque", "BtnScanear" },
            { "Eliminar", "BtnEliminarImagen" } };
        // Holds the buttons in the order of defs. The connections below go by position, so b[2] is
        // "Nueva Imagen"; reordering or inserting an entry in defs means renumbering them.
        QList<QPushButton*> b;
        for (const auto& d : defs) {
            auto* p = new QPushButton(QString::fromUtf8(d.texto), tab);
            p->setObjectName(QLatin1String(d.nombre));
            p->setAutoDefault(false);
            botones->addWidget(p);
            b << p;
        }
        botones->addStretch(1);
        v->addLayout(botones);
        connect(b[0], &QPushButton::clicked, this, [this] { abrirImagen(false); });
        connect(b[1], &QPushButton::clicked, this, [this] { abrirImagen(true); });
        connect(b[2], &QPushButton::clicked, this, [this] { nuevaImagen(false); });
        connect(b[3], &QPushButton::clicked, this, [this] { nuevaImagen(true); });
        connect(b[4], &QPushButton::clicked, this, [this] { eliminarImagen(); });
        return tab;
    }

    // Replaces the row list and the count but leaves m_pos and m_cheque alone. Rows may have
    // shifted, so callers must follow it with ir() or a successful ubicar().
    void cargarIndice()
    {
        AbrirIndiceCheques(m_indice);
        m_cantidad->setText(
            QStringLiteral("Cantidad de Registros Mostrados : ") + QString::number(m_indice->rowCount()));
    }

    void mover(int paso)
    {
        const int n = m_indice->rowCount();
        // Besides having nowhere to go, an empty list would call std::clamp with an upper bound of
        // -1 below the lower bound of 0, which is undefined.
        if (n == 0)
            return;
        // With 5 rows and m_pos 4, paso 1 gives 5, clamped to 4: at either end the same cheque is
        // read again. paso 2 gives 4 directly, and paso -2 gives 0.
        int fila = paso == -2 ? 0 : paso == 2 ? n - 1 : m_pos + paso;
        ir(std::clamp(fila, 0, n - 1));
    }

    // The single place where the current cheque changes. A row outside the list is accepted and
    // shows a blank record; eliminar() passes -1 this way once the last cheque is gone.
    void ir(int fila)
    {
        m_pos = fila;
        const int id = fila >= 0 && fila < m_indice->rowCount()
            ? m_indice->record(fila).value(QStringLiteral("Id_Cheque")).toInt()
            : 0;
        // A failed read also resets the record, so data of the previous cheque cannot remain under
        // the new position. The Id_Cheque tests elsewhere rely on a fresh record holding 0.
        if (id == 0 || !LeerCheque(m_cheque, id))
            m_cheque = TRCheque {};
        mostrar();
    }

    // Copies m_cheque into the widgets and sets which buttons apply to it. It must run after every
    // change of m_cheque, or the screen and the record that the buttons act on would differ.
    void mostrar()
    {
        const TRCheque& c = m_cheque;
        m_nroInterno->setText(c.NroInterno);
        m_nroCheque->setText(c.NroCheque);
        m_fechaEmision->setText(Fecha(c.FechaRecibido));
        m_fechaDeposito->setText(Fecha(c.FechaDeposito));
        m_codBanco->setText(c.CodigoBanco);
        m_banco->setText(c.Banco);
        m_enCartera->setChecked(c.EnCartera);
        // Class, amount and currency are blanked explicitly when there is no cheque; otherwise the
        // default values of an empty record would be shown as if they were data.
        m_clase->setText(c.Id_Cheque == 0 ? QString() : GetNombreClaseCheque(c.Clase));
        m_noALaOrden->setChecked(c.NoALaOrden);
        m_electronico->setChecked(c.EsElectronico);
        m_importe->setText(c.Id_Cheque == 0 ? QString() : TextoImporte(c.Importe));
        m_divisa->setText(c.Id_Cheque == 0 || c.Divisa.isNull()
                ? QString()
                : NombreDivisa(c.Divisa) + QStringLiteral(" (") + NombreAbrDivisa(c.Divisa) + u')');
        m_firmante->setText(c.FirmanteNombre1);
        m_cuit->setText(c.FirmanteCUIT1);
        m_ingreso.codigo->setText(c.CodigoRecibidoDe);
        m_ingreso.nombre->setText(c.RecibidoDe);
        m_ingreso.fecha->setText(Fecha(c.FechaRecibido));
        m_ingreso.comprobante->setText(
            TipoYNroComprobanteCheque(c.CompIngresoTipo, c.CompIngresoSuc, c.CompIngresoNro));
        m_ingreso.ver->setEnabled(c.Id_Comprobante_Ingreso != 0);
        m_ingreso.concepto->setText(c.ConceptoIngreso);
        m_ingreso.responsable->setText(c.ResponsableIngreso);
        m_egreso.codigo->setText(c.CodigoEntregadoA);
        m_egreso.nombre->setText(c.EntregadoA);
        m_egreso.fecha->setText(Fecha(c.FechaEgreso));
        m_egreso.comprobante->setText(
            TipoYNroComprobanteCheque(c.CompEgresoTipo, c.CompEgresoSuc, c.CompEgresoNro));
        m_egreso.ver->setEnabled(c.Id_Comprobante_Egreso != 0);
        m_egreso.concepto->setText(c.ConceptoEgreso);
        m_egreso.responsable->setText(c.ResponsableEgreso);
        m_fechaConciliacion->setText(Fecha(c.FechaConciliacion));
        m_respConciliacion->setText(c.ResponsableConciliacion);
        m_idCheque->setText(QStringLiteral("Id.Cheque : ") + QString::number(c.Id_Cheque));
        // Printing is offered just for cheques tied to one of the firm's own banks, and stays
        // greyed until a print function has been installed.
        m_imprimir->setVisible(c.Id_BancoPropio != 0);
        m_imprimir->setEnabled(bool(GanchosCheques::imprimirChequePropio));
        m_eliminar->setEnabled(c.Id_Cheque != 0);
        m_cambiarFecha->setEnabled(c.Id_Cheque != 0);

        const TAvisoFechaCobro aviso = AvisoFechaCobro(c, GetFechaHoraServidor());
        m_aviso->setText(aviso.texto);
        m_aviso->setVisible(aviso.color != TColorAviso::Oculto);
        // Starts from the dialog's palette each time, so a red or blue set for the previous cheque
        // does not carry over. A visible notice of another colour keeps the normal text colour.
        QPalette p = palette();
        if (aviso.color == TColorAviso::Azul)
            p.setColor(QPalette::WindowText, Qt::blue);
        else if (aviso.color == TColorAviso::Rojo)
            p.setColor(QPalette::WindowText, Qt::red);
        m_aviso->setPalette(p);
        cargarImagenes();
    }

    // Reads the picture list of the current cheque, also for id 0. It is called on every move and
    // again after a picture is added or removed.
    void cargarImagenes()
    {
        AbrirImagenesCheque(m_imagenes, m_cheque.Id_Cheque);
        FormateaCamposFechaHora(QStringLiteral("DD/MM/YYYY hh:nn"), *m_imagenes);
        const QSqlRecord r = m_imagenes->record();
        // Hides all columns and then reveals two by name, so columns fetched for internal use,
        // such as Id_ChqImagenes and FileNameServer, stay out of sight but can still be read from
        // the record.
        for (int c = 0; c < r.count(); ++c)
            m_gridImagenes->setColumnHidden(c, true);
        const int alta = r.indexOf(QStringLiteral("FechaHoraAlta"));
        const int frente = r.indexOf(QStringLiteral("Frente"));
        // indexOf() gives -1 for a missing field, for instance when the query returned no columns;
        // the test then skips the formatting.
        if (alta >= 0) {
            m_gridImagenes->setColumnHidden(alta, false);
            m_imagenes->setHeaderData(alta, Qt::Horizontal, QStringLiteral("Fecha Alta"));
            m_gridImagenes->setColumnWidth(alta, 140);
        }
        if (frente >= 0) {
            m_gridImagenes->setColumnHidden(frente, false);
            m_imagenes->setHeaderData(frente, Qt::Horizontal, QStringLiteral("Frente del cheque"));
        }
        m_gridImagenes->horizontalHeader()->setStretchLastSection(true);
        // Also makes the row current, which is what imagenActual() looks at, so the picture
        // buttons work without a prior click.
        if (m_imagenes->rowCount() > 0)
            m_gridImagenes->selectRow(0);
        m_sinImagenes->setVisible(m_imagenes->rowCount() == 0);
        // The first call comes from the constructor, before the layout has given the viewport its
        // real size; the 200 by 40 minimum keeps the text readable then.
        m_sinImagenes->resize(m_gridImagenes->viewport()->size().expandedTo(QSize(200, 40)));
    }

    // Returns the record behind the grid's current row, or an empty record when there is none;
    // callers test isEmpty() before using it.
    QSqlRecord imagenActual() const
    {
        const QModelIndex i = m_gridImagenes->currentIndex();
        if (!i.isValid() || m_imagenes->rowCount() == 0)
            return {};
        const TqmkDBGrids* c = CompanionDeGrilla(m_gridImagenes);
        // When the grid shows its rows through a proxy, view and model rows can differ: if sorting
        // puts model row 3 on top, view row 0 must map back to 3, or the wrong picture would be
        // opened or deleted.
        const int fila = c && c->proxy() ? c->proxy()->mapToSource(i).row() : i.row();
        return m_imagenes->record(fila);
    }

    // Looks for the internal number as typed, not the id, and goes to the first row that has it.
    // Cancelling, or a number that is not listed, leaves the current cheque in place.
    void buscar()
    {
        int numero = 0;
        if (AbrirIntDlg(QStringLiteral("Ingrese número Interno del cheque"), numero) != mrOk)
            return;
        for (int f = 0; f < m_indice->rowCount(); ++f) {
            if (m_indice->record(f).value(QStringLiteral("NroInternoNumerico")).toLongLong() == numero) {
                ir(f);
                return;
            }
        }
    }

    // Prepares a record, lets the user complete it and inserts it; giving up or failing at any of
    // these steps leaves the list untouched.
    void agregarPropio()
    {
        TRCheque nuevo;
        if (!NuevoCheque(nuevo))
            return;
        if (AbrirChequeNuevo(nuevo, QString(), QString()) != mrOk)
            return;
        // Set after the dialog so that it holds whatever the dialog did to the record, and before
        // the insert so that it is stored.
        nuevo.EnCartera = true;
        if (!InsertaCheque(nuevo))
            return;
        cargarIndice();
        // The new row's place depends on the index order, so it is searched by id, which nuevo
        // must carry after the insert. If the list does not include it, the old position is read
        // again.
        if (!ubicar(nuevo.Id_Cheque))
            ir(m_pos);
    }

    void eliminar()
    {
        if (m_cheque.Id_Cheque == 0)
            return;
        // A cheque that documents depend on is not deleted; the user is told why instead.
        if (ChequeAfectadoPorComprobantes(m_cheque)) {
            MsjInfo(AvisoChequeAfectado(m_cheque));
            return;
        }
        if (!BorrarCheque(m_cheque.Id_Cheque, false, true, 22))
            return;
        cargarIndice();
        // Keeping the same row shows the cheque that followed the deleted one. Deleting row 4 of 5
        // leaves 4 rows, so min(4, 3) goes to row 3; deleting the only cheque gives min(0, -1),
        // and ir(-1) blanks the screen.
        ir(std::min(m_pos, m_indice->rowCount() - 1));
    }

    void cambiarFechaDeposito()
    {
        if (m_cheque.Id_Cheque == 0)
            return;
        // A third party's cheque can be redated only while it is in the portfolio. An own cheque
        // is exempt, since it may already have been handed over.
        if (!m_cheque.EnCartera && !m_cheque.EsPropio) {
            MsjInfo(
                QStringLiteral("Imposible cambiar Fecha Depósito a un Cheque que ya no está en cartera."));
            return;
        }
        bool moverAsiento = false;
        if (m_cheque.EsPropio && m_cheque.Id_BancoPropio != 0) {
            moverAsiento
                = ConfirmaSiNo(QStringLiteral("Importante operación con cheque propio : \n"
                                              "Al cambiar la fecha de depósito, tambien cambia la fecha de "
                                              "imputación en la cta.cte del Banco correspondiente al Cheque, "
                                              "Continua?"));
            // Read just to make sure the bank account entry exists before the user is asked for a
            // date; its contents are not used here.
            TRCCEmpre asiento;
            if (moverAsiento && !LeerCCEmpreDeSubComprobante(m_cheque.Id_Cheque, asiento)) {
                MsjError(QStringLiteral("Imposible completar la operación."));
                return;
            }
        }
        QDate fecha = m_cheque.FechaDeposito;
        if (AbrirDlgFecha(QStringLiteral("Fecha Depósito"), fecha) != mrOk)
            return;
        if (CambiarFechaDepositoCheque(m_cheque.Id_Cheque, fecha, moverAsiento)
            == TResultadoFechaDeposito::SinAsiento)
            MsjError(QStringLiteral("Imposible completar la operación."));
        // Reads the cheque again whatever the outcome, so the date, the notice and m_cheque
        // reflect what is stored and not what was typed.
        ir(m_pos);
    }

    // Stores a scanned or a chosen picture for the current cheque. Nothing is written until the
    // final call, so any earlier return leaves the cheque as it was.
    void nuevaImagen(bool escanear)
    {
        if (m_cheque.Id_Cheque == 0)
            return;
        // Asked before the picture is obtained because the scanner's title names the side; the
        // answer is also stored with the picture.
        const bool frente = ConfirmaSiNo(QStringLiteral("La imagen es el frente del Cheque?"));
        QByteArray bytes;
        if (escanear) {
            QImage imagen;
            if (AbrirQmkScanner(QStringLiteral("Escanear ")
                        + (frente ? QStringLiteral("Frente") : QStringLiteral("Dorso"))
                        + QStringLiteral(" del Cheque"),
                    imagen)
                    != mrOk
                || imagen.isNull())
                return;
            // A scan arrives as a bitmap and is encoded as JPEG here, whereas a chosen file is
            // passed on byte for byte.
            bytes = BitmapAJPEGStream(imagen);
        } else {
            const QString archivo = ElegirArchivoImagen();
            if (archivo.isEmpty())
                return;
            QFile f(archivo);
            if (!f.open(QIODevice::ReadOnly))
                return;
            bytes = f.readAll();
        }
        if (GrabarImagenCheque(m_cheque.Id_Cheque, frente, bytes))
            cargarImagenes();
    }

    // Both uses share the reading and the suggested name. With descargar false the bytes are
    // opened as an attachment; otherwise the user picks where to save them.
    void abrirImagen(bool descargar)
    {
        const QSqlRecord r = imagenActual();
        if (r.isEmpty())
            return;
        QByteArray bytes;
        LeerImagenCheque(r.value(QStringLiteral("FileNameServer")).toString(), bytes);
        const QString nombre = NombreLocalImagenCheque(m_cheque);
        if (!descargar) {
            AbrirArchivoAdjunto(nombre, bytes);
            return;
        }
        QFileDialog dialogo(
            this, QStringLiteral("Descargar"), nombre, QStringLiteral("Archivos de Imagen (*.jpg)"));
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        // Added when the typed name has no extension: "frente" is saved as "frente.jpg".
        dialogo.setDefaultSuffix(QStringLiteral("jpg"));
        dialogo.selectFile(nombre);
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return;
        QFile f(dialogo.selectedFiles().constFirst());
        // write() returns -1 on error, so comparing with the size catches both that and a short
        // count. The || keeps it from being tried on a file that did not open.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            MsjError(QStringLiteral("No se pudo guardar el archivo ") + f.fileName());
    }

    void eliminarImagen()
    {
        const QSqlRecord r = imagenActual();
        // The empty test comes first so that no question is asked when there is no picture to
        // delete.
        if (r.isEmpty() || !ConfirmaSiNo(QStringLiteral("Desea eliminar la imagen del Cheque ?")))
            return;
        EliminarImagenCheque(r.value(QStringLiteral("Id_ChqImagenes")).toInt());
        cargarImagenes();
    }

    // The widgets of one movement page, one set for receipt and one for delivery. The pointers are
    // set by crearTabMovimiento(), and the page owns the widgets, so nothing is freed here.
    struct TControlesMovimiento {
        QLineEdit* codigo = nullptr;
        QLineEdit* nombre = nullptr;
        QLineEdit* fecha = nullptr;
        QLineEdit* comprobante = nullptr;
        QPushButton* ver = nullptr;
        QLineEdit* concepto = nullptr;
        QLineEdit* responsable = nullptr;
    };

    QSqlQueryModel* m_indice;
    QSqlQueryModel* m_imagenes;
    // Row of m_indice on screen. It can lie outside the list when that is empty: 0 after opening,
    // -1 after deleting the last cheque.
    int m_pos = 0;
    // Copy of the stored cheque as of the last ir(). Id_Cheque 0 means that none is shown, and the
    // actions that need a cheque check for it.
    TRCheque m_cheque;
    QLineEdit* m_nroInterno;
    QLabel* m_aviso;
    QLineEdit* m_nroCheque;
    QLineEdit* m_fechaEmision;
    QLineEdit* m_fechaDeposito;
    QPushButton* m_cambiarFecha;
    QLineEdit* m_codBanco;
    QLineEdit* m_banco;
    QCheckBox* m_enCartera;
    QLineEdit* m_clase;
    QCheckBox* m_noALaOrden;
    QCheckBox* m_electronico;
    QLineEdit* m_importe;
    QLineEdit* m_divisa;
    QLineEdit* m_firmante;
    QLineEdit* m_cuit;
    QTabWidget* m_tabs;
    QWidget* m_tabImagenes;
    QTableView* m_gridImagenes = nullptr;
    QLabel* m_sinImagenes = nullptr;
    TControlesMovimiento m_ingreso;
    TControlesMovimiento m_egreso;
    QGroupBox* m_panelConciliacion;
    QLineEdit* m_fechaConciliacion;
    QLineEdit* m_respConciliacion;
    QPushButton* m_busca;
    QPushButton* m_agregar;
    QPushButton* m_eliminar;
    QPushButton* m_imprimir;
    QLabel* m_idCheque;
    QStatusBar* m_barra;
    QLabel* m_cantidad;
};

} // namespace

quint8 AbrirChequesABM(bool Posicionar, TRCheque& Cheque)
{
    TFrmChequesABM form;
    // The constructor has already shown the first cheque, so a miss has to end here, before
    // exec(); otherwise the user would get an unrelated cheque.
    if (Posicionar && !form.ubicar(Cheque.Id_Cheque)) {
        MsjInfo(QStringLiteral("No Existe el Cheque Número : ") + Cheque.NroInterno);
        return 0;
    }
    const int resultado = form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    // Reads the cheque again by id into the caller's record. On Cancel that record is left alone,
    // but deletions, date changes and pictures already carried out by the buttons are not undone.
    if (resultado == mrOk)
        LeerCheque(Cheque, form.chequeActual().Id_Cheque);
    return quint8(resultado);
}
