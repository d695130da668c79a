/*
 * Runs the single window in which accounting entries are typed, viewed, changed and posted. The
 * entry being worked on lives in a work table reached through the TMP functions: each edit is
 * written there, and recargar() reads the lines back to rebuild grid and totals.
 * inicializarEditor() prepares a new entry, verAsiento() an existing one and revisar() one built
 * by the caller; the flags they set decide what can be edited and what terminar() saves. Openings
 * go through crearEditor(), which refuses a second window, and the function that opened the window
 * deletes it after reading its result.
 */
#include "ContabAsientos.h"

#include "AplicaPermisos.h"
#include "ComprobantesMuestra.h"
#include "ContabAsientosDatos.h"
#include "ContabAsientosMuestra.h"
#include "ContabPlanDeCuentasABM.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"
#include "TAppMsg.h"

#include <QDateEdit>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {

// Grid column numbers. The header labels and the texts built in recargar() follow this order, and
// the two amounts must stay last because recargar() right-aligns from ColDebe onwards.
enum Columna { ColCuenta = 0, ColDescripcion, ColDebe, ColHaber };

// Amounts are shown and read with this same locale, so a text written by importe() can be read
// back by leerImporte().
const QLocale& argentina()
{
    static const QLocale l(QLocale::Spanish, QLocale::Argentina);
    return l;
}

QString importe(double v)
{
    return TextoImporte(v, argentina());
}

// Tries the Argentine format first and plain C notation second. "1.234,56" gives 1234.56; "12.5"
// is no valid Argentine grouping and gives 12.5 on the second try; "1.234" already passes the
// first and means 1234. Empty or unreadable text counts as 0.
double leerImporte(const QString& texto)
{
    bool ok = false;
    double v = argentina().toDouble(texto.trimmed(), &ok);
    if (!ok)
        v = QLocale::c().toDouble(texto.trimmed(), &ok);
    return ok ? v : 0;
}

class TFrmContabAsientos;
// Becomes null by itself when the window is destroyed, so none of the places that delete it has to
// reset it.
QPointer<TFrmContabAsientos> g_editor;

class TFrmContabAsientos : public QDialog {
public:
    // An existing entry is on screen: terminar() then saves the changes to it instead of creating
    // a new one.
    bool EsMuestra = false;
    // The entry was handed in by the caller, so the window closes after posting instead of
    // starting another entry.
    bool XParam = false;
    bool ConfirmaNuevoAsiento = true;
    // Ids of the vouchers behind the entry, kept as one text. revisar() sets them,
    // verComprobantes() fetches them if they are missing, and terminar() passes them on when it
    // posts a new entry.
    QString IdsCompProc;
    bool Reasentar = false;
    // The account last picked in agregarCuenta(), proposed again when the current line offers
    // none.
    int IdUltCtaConsultada = 0;
    // True while an entry is being worked on. agregarCuenta() requires it, and salir() asks before
    // closing only if it is set.
    bool InicEditorContabAsientos = false;
    // Stays 0 until a new entry has been posted. The opening functions read it after the window
    // closes and before they delete it.
    int IdUltAsientoGenerado = 0;
    double TotalDebe = 0, TotalHaber = 0, TotalSaldo = 0;

    TFrmContabAsientos()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmContabAsientos"));
        setWindowTitle(QStringLiteral("Ingreso de Asientos"));
        resize(820, 560);
        auto* raiz = new QVBoxLayout(this);
        m_titulo = new QLabel(windowTitle(), this);
        QFont f = m_titulo->font();
        f.setPointSize(f.pointSize() + 3);
        f.setBold(true);
        m_titulo->setFont(f);
        raiz->addWidget(m_titulo);

        m_cabecera = new QWidget(this);
        auto* fc = new QHBoxLayout(m_cabecera);
        fc->setContentsMargins(0, 0, 0, 0);
        fc->addWidget(new QLabel(QStringLiteral("Fecha :"), m_cabecera));
        m_fecha = new QDateEdit(m_cabecera);
        m_fecha->setObjectName(QStringLiteral("EdtFecha"));
        m_fecha->setCalendarPopup(true);
        m_fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        fc->addWidget(m_fecha);
        fc->addWidget(new QLabel(QStringLiteral("Concepto :"), m_cabecera));
        m_concepto = new QLineEdit(m_cabecera);
        m_concepto->setObjectName(QStringLiteral("EdtConcepto"));
        m_concepto->setMaxLength(120);
        fc->addWidget(m_concepto, 1);
        m_lblNumero = new QLabel(QStringLiteral("Número :"), m_cabecera);
        m_numero = new QLineEdit(m_cabecera);
        m_numero->setObjectName(QStringLiteral("EdtNumero"));
        m_numero->setReadOnly(true);
        m_numero->setMaximumWidth(90);
        fc->addWidget(m_lblNumero);
        fc->addWidget(m_numero);
        raiz->addWidget(m_cabecera);

        m_banda = new QWidget(this);
        auto* fb = new QHBoxLayout(m_banda);
        fb->setContentsMargins(0, 0, 0, 0);
        fb->addWidget(new QLabel(QStringLiteral("Cuenta"), m_banda));
        fb->addWidget(new QLabel(QStringLiteral("Descripción Cuenta"), m_banda), 1);
        m_debe = new QRadioButton(QStringLiteral("Debe [F5]"), m_banda);
        m_debe->setObjectName(QStringLiteral("RbDebe"));
        m_haber = new QRadioButton(QStringLiteral("Haber [F6]"), m_banda);
        m_haber->setObjectName(QStringLiteral("RbHaber"));
        // Checked before the toggled signal is connected; otherwise aplicarLado() would run while
        // the grid does not exist yet.
        m_debe->setChecked(true);
        fb->addWidget(m_debe);
        fb->addWidget(m_haber);
        raiz->addWidget(m_banda);

        m_grilla = new QTableWidget(0, 4, this);
        m_grilla->setObjectName(QStringLiteral("DBGrdAsientos"));
        m_grilla->setHorizontalHeaderLabels(
            { QStringLiteral("Cuenta"), QStringLiteral("Descripción"), QStringLiteral("Debe"), QStringLiteral("Haber") });
        m_grilla->horizontalHeader()->setSectionResizeMode(ColDescripcion, QHeaderView::Stretch);
        m_grilla->setColumnWidth(ColCuenta, 120);
        m_grilla->setColumnWidth(ColDebe, 130);
        m_grilla->setColumnWidth(ColHaber, 130);
        m_grilla->setAlternatingRowColors(true);
        m_grilla->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: #E7F0E7; }"));
        // The grid allows each way of starting an edit; which cells accept it is decided by the
        // item flags that recargar() sets.
        m_grilla->setEditTriggers(QAbstractItemView::AllEditTriggers);
        raiz->addWidget(m_grilla, 1);

        m_totales = new QWidget(this);
        auto* ft = new QHBoxLayout(m_totales);
        ft->setContentsMargins(0, 0, 0, 0);
        ft->addStretch(1);
        ft->addWidget(new QLabel(QStringLiteral("Totales :"), m_totales));
        auto total = [&](const char* nombre) {
            auto* l = new QLabel(importe(0), m_totales);
            l->setObjectName(QLatin1String(nombre));
            l->setMinimumWidth(120);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setFrameShape(QFrame::StyledPanel);
            ft->addWidget(l);
            return l;
        };
        m_totalDebe = total("LblTotalDebe");
        m_totalHaber = total("LblTotalHaber");
        ft->addWidget(new QLabel(QStringLiteral("Saldo :"), m_totales));
        m_saldo = total("LblSaldo");
        raiz->addWidget(m_totales);

        auto boton = [this](QHBoxLayout* l, const QString& texto, const char* nombre) {
            auto* b = new QPushButton(texto, this);
            b->setObjectName(QLatin1String(nombre));
            // Keeps Enter from pressing a button, since in this window it only moves to the next
            // field.
            b->setAutoDefault(false);
            l->addWidget(b);
            return b;
        };
        m_bandaInferior = new QWidget(this);
        auto* fi = new QHBoxLayout(m_bandaInferior);
        fi->setContentsMargins(0, 0, 0, 0);
        m_agregarCuenta = boton(fi, QStringLiteral("&Agregar Cuenta [F8]"), "BtnAgregarCuenta");
        m_eliminarItem = boton(fi, QStringLiteral("&Eliminar Item"), "BtnEliminarItem");
        m_copiar = boton(fi, QStringLiteral("Copiar Asiento"), "BtnCopiarAsiento");
        fi->addStretch(1);
        m_terminar = boton(fi, QStringLiteral("Terminar [F9]"), "BtnTerminar");
        raiz->addWidget(m_bandaInferior);

        m_bandaSuperior = new QWidget(this);
        auto* fs = new QHBoxLayout(m_bandaSuperior);
        fs->setContentsMargins(0, 0, 0, 0);
        m_modificar = boton(fs, QStringLiteral("Modificar Asiento"), "BtnModificarAsiento");
        m_eliminarAsiento = boton(fs, QStringLiteral("Eliminar Asiento"), "BtnEliminarAsiento");
        m_comprobantes = boton(fs, QStringLiteral("Comprobantes Procesados"), "BtnComprobantesProcesados");
        m_sinBalancear = boton(fs, QStringLiteral("Comprobantes Procesados"), "BtnComprobantesSinBalancear");
        fs->addStretch(1);
        raiz->addWidget(m_bandaSuperior);

        auto* fondo = new QHBoxLayout;
        m_estado = new QStatusBar(this);
        m_estado->setSizeGripEnabled(false);
        m_items = new QLabel(this);
        m_items->setObjectName(QStringLiteral("LblItems"));
        m_estado->addPermanentWidget(m_items);
        fondo->addWidget(m_estado, 1);
        m_salir = boton(fondo, QStringLiteral("&Salir"), "BtnSalir");
        raiz->addLayout(fondo);

        connect(m_fecha, &QDateEdit::editingFinished, this, &TFrmContabAsientos::guardarCabecera);
        connect(m_concepto, &QLineEdit::editingFinished, this, &TFrmContabAsientos::guardarCabecera);
        // One connection covers both buttons: they exclude each other, so a change of side always
        // toggles this one, and connecting both would reload the grid twice.
        connect(m_debe, &QRadioButton::toggled, this, [this] { aplicarLado(); });
        connect(m_grilla, &QTableWidget::itemChanged, this, &TFrmContabAsientos::celdaCambiada);
        connect(m_agregarCuenta, &QPushButton::clicked, this, &TFrmContabAsientos::agregarCuenta);
        connect(m_eliminarItem, &QPushButton::clicked, this, &TFrmContabAsientos::eliminarItem);
        connect(m_copiar, &QPushButton::clicked, this, &TFrmContabAsientos::copiarAsiento);
        connect(m_terminar, &QPushButton::clicked, this, &TFrmContabAsientos::terminar);
        connect(m_modificar, &QPushButton::clicked, this, &TFrmContabAsientos::modificar);
        connect(m_eliminarAsiento, &QPushButton::clicked, this, &TFrmContabAsientos::eliminarAsiento);
        connect(m_comprobantes, &QPushButton::clicked, this, &TFrmContabAsientos::verComprobantes);
        connect(m_sinBalancear, &QPushButton::clicked, this, &TFrmContabAsientos::verSinBalancear);
        connect(m_salir, &QPushButton::clicked, this, &TFrmContabAsientos::salir);
    }

    // Reset for a new entry.
    void inicializarEditor()
    {
        setEnabled(true);
        if (DtMod && DtMod->SucursalBool(QStringLiteral("TodosLosCamposEnMayuscula")))
            EditsEnMayusculas(this);
        IdUltCtaConsultada = 0;
        InicEditorContabAsientos = true;
        // Has to be set before recargar() below, which uses it to decide on the empty row and the
        // editable cells.
        m_editable = true;
        m_lblNumero->setVisible(EsMuestra);
        m_numero->setVisible(EsMuestra);
        m_bandaInferior->setVisible(!EsMuestra);
        m_bandaSuperior->setVisible(EsMuestra);
        // The date proposed for the entry is the server's, not that of the workstation. The work
        // table is started afresh first, and the two calls that follow show what it now holds.
        NuevoAsientoTMP(GetFechaHoraServidor().date());
        cargarCabecera();
        recargar();
        // On the first call the window is not shown yet; the focus is moved only when terminar()
        // starts the next entry in the open window.
        if (isVisible())
            m_fecha->setFocus();
    }

    // Loads a stored entry for reading. False means it could not be loaded or has no lines, and
    // the caller then deletes the window without showing it.
    bool verAsiento(int idAsiento)
    {
        EsMuestra = true;
        XParam = false;
        m_editable = false;
        if (!CargarAsientoTMP(idAsiento, false))
            return false;
        // These three are what modificar() enables again. The grid stays enabled so it can be
        // scrolled, its cells being locked through m_editable.
        m_cabecera->setEnabled(false);
        m_banda->setEnabled(false);
        m_totales->setEnabled(false);
        m_bandaInferior->hide();
        m_bandaSuperior->show();
        m_lblNumero->show();
        m_numero->show();
        const TCabeceraAsientoTMP c = cargarCabecera();
        setWindowTitle(QStringLiteral("Composición del Asiento Nro.") + QString::number(c.NroAsiento));
        m_titulo->setText(windowTitle());
        recargar();
        return !m_lineas.isEmpty();
    }

    // Shows an entry the caller has prepared but not posted. It opens locked, yet Terminar is
    // available at once, so it can be accepted as it is or first unlocked with modificar(). False
    // means it could not be loaded or has no lines.
    bool revisar(const TAsientoConDetalle& asiento, const QString& ids)
    {
        IdsCompProc = ids;
        ConfirmaNuevoAsiento = false;
        XParam = true;
        EsMuestra = false;
        m_editable = false;
        QString concepto = asiento.A.Concepto;
        // Only for a single voucher, as its id text is turned into one number here. The company
        // name is added to the concept within the 120 characters the field accepts: 80 characters
        // plus " de " plus 44 of the name make 128, and the last 8 are cut.
        if (GetCantComprobantesXIds(ids) == 1) {
            TRComprobante comp;
            InicRComprobante(comp);
            if (LeerComprobante(SoloNumeros(ids).toInt(), comp))
                concepto = (concepto + QStringLiteral(" de ") + comp.NombreEmpresa.left(44)).left(120);
        }
        if (!CargarAsientoPreparadoTMP(asiento, concepto))
            return false;
        InicEditorContabAsientos = true;
        m_lblNumero->hide();
        m_numero->hide();
        m_bandaInferior->show();
        m_bandaSuperior->show();
        if (!asiento.A.Concepto.isEmpty()) {
            setWindowTitle(asiento.A.Concepto);
            m_titulo->setText(windowTitle());
        }
        cargarCabecera();
        recargar();
        return !m_lineas.isEmpty();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        switch (e->key()) {
        case Qt::Key_Escape:
            salir();
            return;
        case Qt::Key_F5:
        case Qt::Key_F6:
            // Ignored on the empty row, which has no amounts. irALado() is called as well because
            // checking a button that is already checked emits nothing, and the cursor would not
            // move.
            if (m_editable && lineaActual() != nullptr) {
                (e->key() == Qt::Key_F5 ? m_debe : m_haber)->setChecked(true);
                irALado();
            }
            return;
        case Qt::Key_F8:
            // The visibility of the band stands for the mode, so the shortcut is dead where its
            // button is hidden.
            if (m_bandaInferior->isVisible())
                agregarCuenta();
            return;
        case Qt::Key_F9:
            if (m_bandaInferior->isVisible() && m_terminar->isEnabled())
                terminar();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter posts the cell and goes on, it never closes the editor.
            focusNextChild();
            return;
        default:
            QDialog::keyPressEvent(e);
        }
    }

    // QDialog also calls this when the window is closed from its frame, so that way asks the same
    // question as Salir, and a "no" leaves the window open.
    void reject() override { salir(); }

private:
    // Shows the header of the work table and returns it, so that callers can use fields that have
    // no widget. An invalid date is shown as today's and a number of 0 as an empty field.
    TCabeceraAsientoTMP cargarCabecera()
    {
        const TCabeceraAsientoTMP c = CabeceraAsientoTMP();
        // Filling the fields must not count as an edit, which would write the half-loaded header
        // back through guardarCabecera().
        const QSignalBlocker b1(m_fecha), b2(m_concepto);
        m_fecha->setDate(c.Fecha.isValid() ? c.Fecha : QDate::currentDate());
        m_concepto->setText(c.Concepto);
        m_numero->setText(c.NroAsiento ? QString::number(c.NroAsiento) : QString());
        return c;
    }

    void guardarCabecera() { FijarCabeceraAsientoTMP(m_fecha->date(), m_concepto->text()); }

    // Null when no row is current or the current one is the empty row at the end. The pointer goes
    // into m_lineas and is valid only until the next recargar().
    const TLineaAsientoTMP* lineaActual() const
    {
        const int f = m_grilla->currentRow();
        return f >= 0 && f < m_lineas.size() ? &m_lineas.at(f) : nullptr;
    }

    // The lines again from the work table, with an empty row to type a new account's code in.
    void recargar()
    {
        m_lineas = LineasAsientoTMP();
        // setItem() emits itemChanged, and without the blocker each cell filled here would enter
        // celdaCambiada() as if the user had typed it.
        const QSignalBlocker bloqueo(m_grilla);
        const int filaActual = m_grilla->currentRow();
        const int colActual = m_grilla->currentColumn();
        // With 3 lines an editable entry gets 4 rows, and row 3 is the empty one; a locked entry
        // gets just its 3.
        m_grilla->setRowCount(int(m_lineas.size()) + (m_editable ? 1 : 0));
        for (int f = 0; f < m_grilla->rowCount(); ++f) {
            const bool nueva = f >= m_lineas.size();
            const TLineaAsientoTMP l = nueva ? TLineaAsientoTMP() : m_lineas.at(f);
            const QStringList textos { nueva ? QString() : FormatearCodigoCuenta(l.CodigoCta), l.DescripcionCta,
                nueva ? QString() : importe(l.ValorDebe), nueva ? QString() : importe(l.ValorHaber) };
            for (int c = 0; c < 4; ++c) {
                auto* item = new QTableWidgetItem(textos.at(c));
                Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
                // The code can be typed only in the empty row, and an amount only in an existing
                // line on the side chosen by the radio buttons. A change of side therefore needs a
                // reload to take effect.
                const bool editable = m_editable
                    && ((c == ColCuenta && nueva) || (c == ColDebe && !nueva && m_debe->isChecked())
                        || (c == ColHaber && !nueva && m_haber->isChecked()));
                if (editable)
                    flags |= Qt::ItemIsEditable;
                item->setFlags(flags);
                if (c >= ColDebe)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (c == ColDebe && !nueva)
                    item->setBackground(QColor(0xE7, 0xFF, 0xE7));
                if (c == ColHaber && !nueva)
                    item->setBackground(QColor(0xFF, 0xFF, 0xE0));
                m_grilla->setItem(f, c, item);
            }
        }
        // Returns to the cell the user was on. If the row has disappeared, for instance because
        // the entry became shorter, nothing is selected here.
        if (filaActual >= 0 && filaActual < m_grilla->rowCount())
            m_grilla->setCurrentCell(filaActual, qMax(0, colActual));
        m_items->setText(QStringLiteral("Items ") + QString::number(m_lineas.size()));
        m_eliminarItem->setEnabled(!m_lineas.isEmpty());
        calcularTotales();
    }

    // Takes the totals from the work table instead of adding up cells. TotalSaldo keeps its sign,
    // so 100 debit against 150 credit gives -50; only the label goes through AbsolutoDe().
    void calcularTotales()
    {
        TotalesAsientoTMP(TotalDebe, TotalHaber);
        TotalSaldo = TotalDebe - TotalHaber;
        m_totalDebe->setText(importe(TotalDebe));
        m_totalHaber->setText(importe(TotalHaber));
        m_saldo->setText(importe(AbsolutoDe(TotalSaldo)));
        // One line is enough to enable Terminar. The balance plays no part here; a refusal on
        // saving comes back as the error text that terminar() shows.
        m_terminar->setEnabled(!m_lineas.isEmpty());
    }

    void aplicarLado()
    {
        // The reload comes first because it is what unlocks the cells of the new side; only then
        // does it make sense to put the cursor there.
        recargar();
        irALado();
    }

    void irALado()
    {
        const int f = m_grilla->currentRow();
        if (f < 0 || f >= m_lineas.size())
            return;
        m_grilla->setFocus();
        m_grilla->setCurrentCell(f, m_debe->isChecked() ? ColDebe : ColHaber);
    }

    // Receives what the user types. A code in the empty row goes to cuentaTipeada(); an amount is
    // written to the work table; changes in other cells are ignored.
    void celdaCambiada(QTableWidgetItem* item)
    {
        const int f = item->row();
        const int c = item->column();
        if (c == ColCuenta && f >= m_lineas.size()) {
            cuentaTipeada(item->text());
            return;
        }
        if (f >= m_lineas.size() || (c != ColDebe && c != ColHaber))
            return;
        const TLineaAsientoTMP& l = m_lineas.at(f);
        // A non-zero amount clears the other side, a zero leaves it. On a line with 200 in Haber,
        // typing 150 in Debe stores 150 and 0, while typing 0 in Debe keeps the 200.
        const double v = leerImporte(item->text());
        if (c == ColDebe)
            FijarImportesLineaTMP(l.IdDetTmp, v, v != 0 ? 0 : l.ValorHaber);
        else
            FijarImportesLineaTMP(l.IdDetTmp, v != 0 ? 0 : l.ValorDebe, v);
        // Delayed until control is back in the event loop: recargar() replaces the items, and the
        // one whose change is being handled would be deleted under the grid's own code.
        QTimer::singleShot(0, this, [this] { recargar(); });
    }

    // The code typed in the new row: an existing imputable account of the own company starts a
    // line on its normal side; anything else is refused and the row stays empty.
    void cuentaTipeada(const QString& texto)
    {
        const QString codigo = SoloNumeros(texto);
        TRCuentaContable cuenta;
        // The empty test comes first, so a text without a usable code is refused without reading
        // accounts. The 1 goes with a search by code; agregarCuenta() passes 0 with an id.
        if (codigo.isEmpty() || !LeerCuentaContable(1, codigo, cuenta)) {
            MsjError(QStringLiteral("Debe ingresar Cuentas existentes."));
            // The refused text is still in the cell; the delayed reload brings back the empty row.
            QTimer::singleShot(0, this, [this] { recargar(); });
            return;
        }
        if (!cuenta.Imputable) {
            MsjError(QStringLiteral("La cuenta ") + FormatearCodigoCuenta(cuenta.Codigo) + QStringLiteral(" - ")
                + cuenta.Descripcion + QStringLiteral(", no es imputable."));
            QTimer::singleShot(0, this, [this] { recargar(); });
            return;
        }
        agregarLinea(cuenta);
    }

    void agregarLinea(const TRCuentaContable& cuenta)
    {
        // Choosing the side would otherwise trigger aplicarLado() and reload the grid before the
        // line exists. Haber is chosen only for 'H'; any other value leaves the line on the Debe
        // side.
        const QSignalBlocker b(m_debe);
        (cuenta.SaldoHabitual == u'H' ? m_haber : m_debe)->setChecked(true);
        // A result of 0 means no line was added, so there is nothing to reload or move to.
        if (AgregarLineaAsientoTMP(cuenta) == 0)
            return;
        // The old number of lines is the position of the new one, as it is expected at the end:
        // with 3 lines it becomes row 3. It is taken now because the reload changes m_lineas.
        const int fila = int(m_lineas.size());
        // Delayed for the same reason as in celdaCambiada(), since a typed code arrives here from
        // inside the grid's change signal.
        QTimer::singleShot(0, this, [this, fila] {
            recargar();
            m_grilla->setFocus();
            m_grilla->setCurrentCell(fila, m_debe->isChecked() ? ColDebe : ColHaber);
        });
    }

    void agregarCuenta()
    {
        // F8 checks only that the band is visible, and in a review the band is visible while the
        // entry is still locked; this test stops it there.
        if (!m_editable || !InicEditorContabAsientos)
            return;
        const TLineaAsientoTMP* l = lineaActual();
        // The list opens on the account of the current line or, failing that, on the last one
        // picked. The same variable brings back the choice.
        int id = l && l->IdCuentaContab ? l->IdCuentaContab : IdUltCtaConsultada;
        if (ElegirCuentaContable(QStringLiteral("Seleccione un Cuenta Imputable"), id, true) != mrOk)
            return;
        TRCuentaContable cuenta;
        if (!LeerCuentaContable(0, QString::number(id), cuenta))
            return;
        // Tested again on the record just read, whatever the list offered, because a line may only
        // use an imputable account.
        if (!cuenta.Imputable) {
            MsjError(QStringLiteral("La cuenta ") + FormatearCodigoCuenta(cuenta.Codigo) + QStringLiteral(" - ")
                + cuenta.Descripcion + QStringLiteral(", no es imputable."));
            return;
        }
        IdUltCtaConsultada = id;
        agregarLinea(cuenta);
    }

    void eliminarItem()
    {
        const TLineaAsientoTMP* l = lineaActual();
        if (!l)
            return;
        if (!ConfirmaSiNo(QStringLiteral("Elimina el Ítem asignado con la cuenta ") + FormatearCodigoCuenta(l->CodigoCta)
                + QStringLiteral(" ?.")))
            return;
        // The line's id must be used before the reload, which replaces the list that l points
        // into.
        EliminarLineaAsientoTMP(l->IdDetTmp);
        recargar();
        // After deleting the last line the old row may no longer exist, so the row is limited to
        // the last one in the grid.
        m_grilla->setCurrentCell(qMin(m_grilla->currentRow(), m_grilla->rowCount() - 1), ColCuenta);
    }

    // Fills the work table from an entry chosen in the list, passing true where verAsiento()
    // passes false. The mode flags do not change, so terminar() will save the way it would have
    // before the copy.
    void copiarAsiento()
    {
        int id = 0;
        if (AbrirContabAsientosMuestra(id) != mrOk || id == 0)
            return;
        if (!CargarAsientoTMP(id, true))
            return;
        cargarCabecera();
        recargar();
        m_concepto->setFocus();
    }

    // Unlocks an entry opened by verAsiento() or revisar(). From here on salir() asks before
    // closing, because both flags it looks at are now set.
    void modificar()
    {
        m_editable = true;
        InicEditorContabAsientos = true;
        m_cabecera->setEnabled(true);
        m_banda->setEnabled(true);
        m_totales->setEnabled(true);
        m_bandaInferior->show();
        recargar();
    }

    void terminar()
    {
        // F9 does not move the focus, so a date or concept still being typed has not raised
        // editingFinished; without this call the old header would be checked and saved.
        guardarCabecera();
        // The date must lie in the fiscal year; if not, nothing is saved and the user is taken
        // back to it.
        if (!FechaEnEjercicio(true, m_fecha->date())) {
            m_fecha->setFocus();
            return;
        }
        const TCabeceraAsientoTMP c = CabeceraAsientoTMP();
        QString error;
        if (EsMuestra) {
            if (!ConfirmaSiNo(QStringLiteral("Desea guardar la cambios realizados en el Asiento ")
                    + QString::number(c.NroAsiento) + QStringLiteral("?.")))
                return;
            // Disabled while saving so that a second click or F9 cannot save again. It is enabled
            // before any message, because after an error the user goes on in this window.
            setEnabled(false);
            const bool ok = GrabarAsientoModificado(error);
            setEnabled(true);
            if (!ok) {
                MsjError(error);
                return;
            }
            cerrar(mrOk);
            return;
        }
        if (ConfirmaNuevoAsiento && !ConfirmaSiNo(QStringLiteral("Seguro de generar un nuevo Asiento ?.")))
            return;
        setEnabled(false);
        int id = 0;
        qint64 nro = 0;
        const bool ok = GrabarAsientoNuevo(IdsCompProc, id, nro, error, Reasentar);
        setEnabled(true);
        if (!ok) {
            MsjError(error);
            return;
        }
        IdUltAsientoGenerado = id;
        // The number shown is read back through the id that was just saved.
        MsjInfo(QStringLiteral("Asiento Nro. ") + QString::number(GetNroAsiento(id)) + QStringLiteral(", generado con exíto."));
        // A reviewed entry closes so that its caller receives the id. Otherwise the window stays
        // open for the next entry, and the id kept is that of the last one posted.
        if (XParam)
            cerrar(mrOk);
        else
            inicializarEditor();
    }

    // The id comes from the header in the work table. The window closes with mrOk only if the
    // deletion succeeded; otherwise the entry stays on screen.
    void eliminarAsiento()
    {
        const TCabeceraAsientoTMP c = CabeceraAsientoTMP();
        if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar  el Asiento ") + QString::number(c.NroAsiento) + QStringLiteral("?.")))
            return;
        if (BorrarAsiento(c.IdAsiento))
            cerrar(mrOk);
    }

    void verComprobantes()
    {
        // The ids are looked up once and kept, so opening the list again does not repeat the
        // query.
        if (IdsCompProc.isEmpty())
            GetIdsComprobantesDeAsiento(CabeceraAsientoTMP().IdAsiento, IdsCompProc);
        if (IdsCompProc.isEmpty()) {
            MsjInfo(QStringLiteral("El Asiento no tiene relacion con ningun comprobante."));
            return;
        }
        // The list works on a copy, which keeps IdsCompProc unchanged for terminar().
        QString ids = IdsCompProc;
        SeleccionaComprobantesXIds(QStringLiteral("Comprobantes Procesados"), ids);
    }

    // Uses only ids already held: without them, or when no voucher is out of balance, it does
    // nothing and shows no message.
    void verSinBalancear()
    {
        if (IdsCompProc.isEmpty())
            return;
        QString ids = IdsComprobantesSinBalancear(IdsCompProc);
        if (!ids.isEmpty())
            SeleccionaComprobantesSinBalancear(QStringLiteral("Comprobantes Procesados que no Balancean"), ids);
    }

    // The common exit for Escape, the button and the window frame. It asks only when an unlocked
    // entry would be abandoned; viewing or reviewing without changes closes at once. The result 0
    // tells the callers that nothing was saved on the way out.
    void salir()
    {
        if (InicEditorContabAsientos && m_editable && !ConfirmaSiNo(QStringLiteral("Desea cancelar la Operación?")))
            return;
        InicEditorContabAsientos = false;
        cerrar(0);
    }

    // Uses done() directly because reject() leads back to salir(), which would ask again after the
    // entry was already saved.
    void cerrar(int resultado)
    {
        m_cerrando = true;
        done(resultado);
    }

    // Whether lines can be added and amounts changed. It takes effect in the grid at the next
    // recargar().
    bool m_editable = true;
    bool m_cerrando = false;
    // The lines as last read from the work table, in grid order: row f shows m_lineas[f]. Only
    // recargar() assigns it, and the first row index beyond it is the empty row.
    QList<TLineaAsientoTMP> m_lineas;
    QLabel* m_titulo;
    QWidget* m_cabecera;
    QDateEdit* m_fecha;
    QLineEdit* m_concepto;
    QLabel* m_lblNumero;
    QLineEdit* m_numero;
    QWidget* m_banda;
    QRadioButton* m_debe;
    QRadioButton* m_haber;
    QTableWidget* m_grilla;
    QWidget* m_totales;
    QLabel *m_totalDebe, *m_totalHaber, *m_saldo;
    QWidget* m_bandaInferior;
    QWidget* m_bandaSuperior;
    QPushButton *m_agregarCuenta, *m_eliminarItem, *m_copiar, *m_terminar;
    QPushButton *m_modificar, *m_eliminarAsiento, *m_comprobantes, *m_sinBalancear, *m_salir;
    QStatusBar* m_estado;
    QLabel* m_items;
};

// The one editor: refused while another is open; registered as the owner of the small dialogs
// while it lives.
TFrmContabAsientos* crearEditor()
{
    if (g_editor) {
        MsjError(QStringLiteral("Editor de Asientos, ya se encuentra abierto"));
        return nullptr;
    }
    // Without an active fiscal year (the settings read says so) there is nothing to post to.
    if (!CargarContabDatos() || IdEjercicioActivo == 0)
        return nullptr;
    g_editor = new TFrmContabAsientos;
    AplicaPermisosUsuario(g_editor);
    FormPropietario = g_editor.data();
    return g_editor;
}

// Runs the window as modal and deletes it. alCerrar is called in between, the one moment when the
// result is known and the window's fields can still be read. If the window was destroyed
// meanwhile, both steps are skipped.
int ejecutarModal(TFrmContabAsientos* f, std::function<void(TFrmContabAsientos&, int)> alCerrar = {})
{
    GuardaEnterComoTab enterComoTab(true);
    QPointer<TFrmContabAsientos> p = f;
    const int r = f->exec();
    if (p) {
        if (alCerrar)
            alCerrar(*p, r);
        delete p;
    }
    return r;
}

} // namespace

// Shows the message itself, so a caller only has to stop when the answer is true.
bool EditorDeAsientosOcupado()
{
    if (!g_editor)
        return false;
    MsjError(QStringLiteral("Editor de Asientos, ya se encuentra abierto"));
    return true;
}

// Opens the window without blocking the rest of the application, yet returns only when it is
// closed, by waiting in a local event loop. The return value is always 0; the result is
// idUltAsiento, which stays 0 if nothing was posted.
int AbrirContabAsientos(int& idUltAsiento)
{
    idUltAsiento = 0;
    TFrmContabAsientos* f = crearEditor();
    if (!f)
        return 0;
    GuardaEnterComoTab enterComoTab(true);
    f->inicializarEditor();
    QPointer<TFrmContabAsientos> p = f;
    QEventLoop lazo;
    // done() emits finished, which ends the loop. It is connected before the window is shown so
    // that no closing can be missed.
    QObject::connect(f, &QDialog::finished, &lazo, &QEventLoop::quit);
    f->setModal(false);
    f->show();
    f->raise();
    lazo.exec();
    if (p) {
        idUltAsiento = p->IdUltAsientoGenerado;
        delete p;
    }
    return 0;
}

// Returns mrOk when the entry was changed or deleted, and 0 when it was only looked at or could
// not be opened, so the caller knows whether to refresh.
int VerAsientoContable(int idAsiento)
{
    TFrmContabAsientos* f = crearEditor();
    if (!f)
        return 0;
    if (!f->verAsiento(idAsiento)) {
        // Deleting it also empties g_editor; otherwise the next opening would be refused as
        // already open.
        delete f;
        return 0;
    }
    return ejecutarModal(f);
}

// idAsiento is written only when the window ends in mrOk; in the other cases the caller's value is
// left as it was.
int RevisarAsientoContable(TAsientoConDetalle Asiento, const QString& IdsCompProc, int& idAsiento, bool reasentar)
{
    TFrmContabAsientos* f = crearEditor();
    if (!f)
        return 0;
    f->Reasentar = reasentar;
    if (!f->revisar(Asiento, IdsCompProc)) {
        delete f;
        return 0;
    }
    return ejecutarModal(f, [&](TFrmContabAsientos& e, int r) {
        if (r == mrOk)
            idAsiento = e.IdUltAsientoGenerado;
    });
}
