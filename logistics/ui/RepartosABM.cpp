/*
 * Edits and confirms delivery runs, both on a work copy of the run that is written back on saving.
 * The base dialog creates the work copy, shows it through a query model and asks about unsaved
 * changes; the editor adds and removes documents, and the confirmation screen marks those
 * delivered. Changes follow one path: update the work table, set m_modificado, then call
 * refrescar() to query the list again. Closing goes through done(), which calls the guardar() of
 * the screen in use, and the editor's caller gets the run's id back after that.
 */
#include "RepartosABM.h"

#include "AplicaPermisos.h"
#include "ComprobantesABM.h"
#include "ComprobantesSucursalYNumero.h"
#include "ComprobantesTiposEstados.h"
#include "BotonLogistica.h"
#include "ConsultaSQL.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesNumeracion.h"
#include "FechaDesdeHasta.h"
#include "FiltroSis.h"
#include "IntDlg.h"
#include "Repartos.h"
#include "TiposComprobantes.h"
#include "ZonasABM.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"
#include "qmkFecha.h"
#include "qmkRConj.h"
#include "qmkString.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QTimer>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kPropietario = QStringLiteral("FrmRepartosABM");

// The work list: one row per document; only the comment is edited, straight into the work table.
class TModeloReparto : public QSqlQueryModel {
public:
    // Set before the first abrir(), because it selects the list query as well as the colouring of
    // rows.
    bool confirmacion = false;
    // Called after a comment has been stored. The owner uses it to note the change and reload the
    // list.
    std::function<void()> alEditar;

    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        // QSqlQueryModel is read-only, so the editable flag has to be added here or the grid would
        // not open an editor on the comment.
        Qt::ItemFlags f = QSqlQueryModel::flags(i);
        if (record().fieldName(i.column()) == QLatin1String("Comentario"))
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& i, const QVariant& v, int rol) override
    {
        if (rol != Qt::EditRole || record().fieldName(i.column()) != QLatin1String("Comentario"))
            return false;
        // The row is identified by its document id, not by its position, so the write does not
        // depend on how the list is sorted.
        const int id = record(i.row()).value(QStringLiteral("Id_Comp")).toInt();
        if (!SetComentarioRepartoTMP(id, v.toString()))
            return false;
        // The model still holds the old text at this point, since the query result is not changed
        // by the write. The new comment shows once the list is queried again.
        if (alEditar)
            alEditar();
        return true;
    }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        // On the confirmation screen, rows in state 20 stand out with an orange background and
        // white text; the editor leaves confirmacion false and shows them plain.
        if (confirmacion && rol == Qt::BackgroundRole
            && record(i.row()).value(QStringLiteral("Estado")).toInt() == 20)
            return QColor(255, 184, 113);
        if (confirmacion && rol == Qt::ForegroundRole && record(i.row()).value(QStringLiteral("Estado")).toInt() == 20)
            return QColor(Qt::white);
        return QSqlQueryModel::data(i, rol);
    }
    void abrir()
    {
        AbrirModeloConValores(this, SqlRepartoTMPLista(confirmacion), {}, kPropietario, QStringLiteral("MyQRepDet"));
    }
};

// Shared part of both screens. It creates the grid and the empty label but does not place them; a
// derived constructor adds them to its layout and then calls refrescar() for the first load.
class TFrmRepartoBase : public QDialog {
protected:
    TFrmRepartoBase(const QString& caption, qint64 idRep, bool confirmacion)
        : QDialog(PropietarioDialogo(), Qt::Window)
        , m_idRep(idRep)
    {
        if (!caption.isEmpty())
            setWindowTitle(caption);
        m_modelo = new TModeloReparto;
        m_modelo->setParent(this);
        m_modelo->confirmacion = confirmacion;
        m_modelo->alEditar = [this] {
            m_modificado = true;
            // The reload waits for the next turn of the event loop. Resetting the model inside
            // setData would pull the row from under the editor that is still closing.
            QTimer::singleShot(0, this, [this] { refrescar(false); });
        };
        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("GrdReparto"));
        m_grilla->setModel(m_modelo);
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
            | QAbstractItemView::AnyKeyPressed);
        m_grilla->verticalHeader()->hide();
        m_vacio = new QLabel(QStringLiteral("Sin Comprobantes"), this);
        m_vacio->setObjectName(QStringLiteral("LblSinComprobantes"));
        m_vacio->setAlignment(Qt::AlignCenter);
        // Fills the work copy and m_rep here because the derived constructor, which runs next,
        // takes its starting values from m_rep and loads the grid.
        CrearTMPReparto(idRep, m_rep);
        connect(m_grilla, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
            // A double click on the comment column starts editing there, so opening the document
            // as well would get in its way.
            if (m_modelo->record().fieldName(i.column()) == QLatin1String("Comentario"))
                return;
            if (const int id = idActual())
                AbrirComprobantesABM(id);
        });
    }

    int idActual() const
    {
        const QModelIndex i = m_grilla->currentIndex();
        // 0 stands for no current row, and callers test for it before acting.
        return i.isValid() ? m_modelo->record(i.row()).value(QStringLiteral("Id_Comp")).toInt() : 0;
    }

    void refrescar(bool alFinal)
    {
        // Read before abrir(), because reopening the query resets the model and the view loses its
        // current row.
        const int actual = m_grilla->currentIndex().row();
        m_modelo->abrir();
        // The two lists differ in the last column: the confirmation shows the state, the editor
        // the print mark. Columns left out are hidden in the view alone, so Id_Comp and Estado can
        // still be read from the model's records.
        const QStringList visibles = m_modelo->confirmacion
            ? QStringList { QStringLiteral("Fecha"), QStringLiteral("CompStr"), QStringLiteral("CodigoEmpresa"),
                  QStringLiteral("NombreEmpresa"), QStringLiteral("DireccionEntrega"), QStringLiteral("Comentario"),
                  QStringLiteral("Total"), QStringLiteral("EstadoSTR") }
            : QStringList { QStringLiteral("Fecha"), QStringLiteral("CompStr"), QStringLiteral("CodigoEmpresa"),
                  QStringLiteral("NombreEmpresa"), QStringLiteral("DireccionEntrega"), QStringLiteral("Comentario"),
                  QStringLiteral("Total"), QStringLiteral("Imprime") };
        const QSqlRecord r = m_modelo->record();
        for (int c = 0; c < r.count(); ++c) {
            const QString campo = r.fieldName(c);
            m_grilla->setColumnHidden(c, !visibles.contains(campo));
            if (campo == QLatin1String("CompStr"))
                m_modelo->setHeaderData(c, Qt::Horizontal, QStringLiteral("Comprobantte"));
            else if (campo == QLatin1String("EstadoSTR"))
                m_modelo->setHeaderData(c, Qt::Horizontal, QStringLiteral("Estado"));
        }
        // Puts the visible columns in the order of the list. The visual index is asked for again
        // at each step because an earlier move shifts the sections after it. A field missing from
        // the query gives -1 and is passed over.
        for (int v = 0; v < visibles.size(); ++v) {
            const int c = r.indexOf(visibles[v]);
            if (c >= 0)
                m_grilla->horizontalHeader()->moveSection(m_grilla->horizontalHeader()->visualIndex(c), v);
        }
        m_grilla->resizeColumnsToContents();
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        const int filas = m_modelo->rowCount();
        m_vacio->setVisible(filas == 0);
        // Keeps the user near the same place. If the last of 5 rows goes, the old row 4 is bounded
        // to 3; with no earlier row, -1 becomes 0. After adding, alFinal selects the last row
        // instead.
        if (filas > 0)
            m_grilla->setCurrentIndex(m_modelo->index(alFinal ? filas - 1 : qBound(0, actual, filas - 1), 1));
    }

    // A document by id, with the refusals of both screens; 0 when refused (already told).
    int pedirComprobantePorId(int& id)
    {
        // The result steers the callers' loops: -1 means the user cancelled and ends them, 0 means
        // the document was refused and asks again, and another value is the accepted id.
        if (AbrirIntDlg(QStringLiteral("Ingrese ID del Comprobante"), id) != mrOk)
            return -1;
        TRComprobante c;
        // The document must be read first, since the checks on its type and state below work on
        // the fields of c.
        if (!LeerComprobante(id, c)) {
            MsjInfo(QStringLiteral("Comprobante Inexistente."));
            return 0;
        }
        if (!SCVentas.contiene(c.TipoComprobante)) {
            MsjInfo(QStringLiteral("El comprobante seleccionado no es apropiado para la operación que intenta realizar."));
            return 0;
        }
        if (c.Estado == 3 || c.Estado == 22) {
            MsjInfo(QStringLiteral("El comprobante seleccionado se encuentra Anulado o Eliminado."));
            return 0;
        }
        return id;
    }

    static QString nombreYNumero(int id)
    {
        // Reads the document again, which is acceptable because the text is needed only for
        // messages about a single document.
        TRComprobante c;
        LeerComprobante(id, c);
        return GetNombreTipoComp(c.TipoComprobante) + u' ' + FormateaNroComprobante(c.NroPtoVta, c.NroComprobante);
    }

    // Closing a modified run asks whether to save; Cancel (or a save that failed) keeps the window
    // and its work copy.
    void done(int r) override
    {
        // QDialog sends its close button, Escape and close() through done(), so this one check
        // covers those ways out. Returning without calling the base version keeps the dialog open.
        if (m_modificado) {
            switch (MsjConBotones(QString(), QStringLiteral("Desea guardar los cambios realizados?"), mtConfirmation,
                { mbYes, mbNo, mbCancel }, {})) {
            case mrYes:
                if (!guardar())
                    return;
                break;
            case mrNo:
                break;
            default:
                return;
            }
            // Cleared before the dialog closes, so a second pass through done() does not repeat
            // the question.
            m_modificado = false;
        }
        QDialog::done(r);
    }
    virtual bool guardar() = 0;

    // The id the dialog was opened with, 0 for a new run. The confirmation saves by it, while the
    // editor saves through m_rep.
    qint64 m_idRep;
    TRReparto m_rep;
    TModeloReparto* m_modelo;
    QTableView* m_grilla;
    QLabel* m_vacio;
    bool m_modificado = false;
};

// ---- Editor -------------------------------------------------------------------------------------

class TFrmRepartosABM : public TFrmRepartoBase {
public:
    TFrmRepartosABM(const QString& caption, qint64 idRep)
        : TFrmRepartoBase(caption.isEmpty() ? QStringLiteral("ABM Reparto") : caption, idRep, false)
    {
        setObjectName(QStringLiteral("FrmRepartosABM"));
        auto* raiz = new QHBoxLayout(this);
        auto* centro = new QGroupBox(QStringLiteral("Previsualización de Repartos"), this);
        auto* lc = new QVBoxLayout(centro);
        lc->addWidget(m_grilla, 1);
        lc->addWidget(m_vacio);
        auto* datos = new QHBoxLayout;
        datos->addWidget(new QLabel(QStringLiteral("Observación :"), centro));
        m_observacion = new QLineEdit(m_rep.Comentario, centro);
        m_observacion->setObjectName(QStringLiteral("EdtObservacion"));
        datos->addWidget(m_observacion, 2);
        datos->addWidget(new QLabel(QStringLiteral("Vuelto :"), centro));
        m_vuelto = new QDoubleSpinBox(centro);
        m_vuelto->setObjectName(QStringLiteral("EdtVuelto"));
        // The order matters. The spin box rounds to its decimals and limits the value to its
        // range, whose default maximum is 99.99, so a stored 500 set before the range would end as
        // 99.99.
        m_vuelto->setDecimals(GetDecimalesImporte());
        m_vuelto->setRange(0, 9999999.99);
        m_vuelto->setGroupSeparatorShown(true);
        m_vuelto->setValue(m_rep.SeEntregaVuelto);
        datos->addWidget(m_vuelto);
        datos->addWidget(new QLabel(QStringLiteral("Repartidor :"), centro));
        m_repartidor = new QLineEdit(m_rep.Repartidor, centro);
        m_repartidor->setObjectName(QStringLiteral("EdtRepartidor"));
        m_repartidor->setMaxLength(60);
        datos->addWidget(m_repartidor, 1);
        lc->addLayout(datos);
        raiz->addWidget(centro, 1);

        auto* derecha = new QVBoxLayout;
        derecha->addWidget(new QLabel(QStringLiteral("Imprimir agrupando por"), this));
        m_agrupa = new QComboBox(this);
        m_agrupa->setObjectName(QStringLiteral("CboAgrupaPor"));
        m_agrupa->addItem(QStringLiteral("por Comprobantes"), 1);
        m_agrupa->addItem(QStringLiteral("por Artículos"), 2);
        // findData gives -1 when the stored grouping is neither 1 nor 2, and qMax turns that into
        // 0, so the box falls back to grouping by documents.
        m_agrupa->setCurrentIndex(qMax(0, m_agrupa->findData(m_rep.TipoAgrupaPor)));
        derecha->addWidget(m_agrupa);
        m_imprimeTotal = new QCheckBox(QStringLiteral("Imprime Total"), this);
        m_imprimeTotal->setObjectName(QStringLiteral("ChkImprimeTotal"));
        m_imprimeTotal->setChecked(m_rep.ImprimeTotal);
        derecha->addWidget(m_imprimeTotal);
        auto* ingreso = new QGroupBox(QStringLiteral("Ingreso de Comprobantes"), this);
        auto* li = new QVBoxLayout(ingreso);
        m_modA = new QRadioButton(QStringLiteral("Modelos A"), ingreso);
        m_modA->setObjectName(QStringLiteral("RdbModelosA"));
        // One option is checked from the start and radio buttons in the same box exclude each
        // other, so agregarPorNumero() finds exactly one type chosen.
        m_modA->setChecked(true);
        m_modB = new QRadioButton(QStringLiteral("Modelos B"), ingreso);
        m_modB->setObjectName(QStringLiteral("RdbModelosB"));
        m_remitos = new QRadioButton(QStringLiteral("Remitos"), ingreso);
        m_remitos->setObjectName(QStringLiteral("RdbRemitos"));
        li->addWidget(m_modA);
        li->addWidget(m_modB);
        li->addWidget(m_remitos);
        auto boton = [this](QLayout* l, const QString& t, const char* n) { return AgregarBoton(this, l, t, n); };
        auto* porNumero = boton(li, QStringLiteral("Agregar Comprobante"), "BtnAgregarPorNumero");
        derecha->addWidget(ingreso);
        auto* porId = boton(derecha, QStringLiteral("Agregar Comprobante [INS]"), "BtnAgregarPorId");
        m_porZona = boton(derecha, QStringLiteral("Agregar Comprobante por Zona"), "BtnAgregarPorZona");
        auto* eliminar = boton(derecha, QStringLiteral("&Eliminar Comprobante"), "BtnEliminarComprobante");
        derecha->addStretch(1);
        auto* salir = boton(derecha, QStringLiteral("&Salir"), "BtnSalir");
        raiz->addLayout(derecha);

        // The zone button follows the user's right on the zones.
        auto* actZonas = new QAction(this);
        // The action has no menu or button; it exists to carry this name through the permission
        // check. Name it first, apply the permissions next and read the result last, or the answer
        // would not reflect the user's rights.
        actZonas->setObjectName(QStringLiteral("ActEmpresasZonasDatos"));
        AplicaPermisosUsuario(this);
        m_porZona->setVisible(EsAccionHabilitada(actZonas));

        // Line numbers continue after the documents already in the run: with 3 loaded the next is
        // 4, and a new run starts at 1.
        m_proxNroRenglon = idRep ? CantComprobantesRepartoTMP() + 1 : 1;
        refrescar(false);

        connect(porNumero, &QPushButton::clicked, this, &TFrmRepartosABM::agregarPorNumero);
        connect(porId, &QPushButton::clicked, this, &TFrmRepartosABM::agregarPorId);
        connect(m_porZona, &QPushButton::clicked, this, &TFrmRepartosABM::agregarPorZona);
        connect(eliminar, &QPushButton::clicked, this, &TFrmRepartosABM::eliminarComprobante);
        connect(salir, &QPushButton::clicked, this, &QDialog::close);
        // The change signals are connected after the widgets got their stored values. Connected
        // earlier, the spin box, combo and check box would mark the run as modified just by being
        // filled.
        for (QWidget* w : { static_cast<QWidget*>(m_observacion), static_cast<QWidget*>(m_repartidor) })
            connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, this, [this] { m_modificado = true; });
        connect(m_vuelto, &QDoubleSpinBox::valueChanged, this, [this] { m_modificado = true; });
        connect(m_agrupa, &QComboBox::currentIndexChanged, this, [this] { m_modificado = true; });
        connect(m_imprimeTotal, &QCheckBox::toggled, this, [this] { m_modificado = true; });
    }

    qint64 idGuardado() const { return m_rep.IdReparto; }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Works for the bare key; with a modifier, which includes the one Qt reports for the
        // numeric keypad, the key goes on to QDialog.
        if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
            agregarPorId();
            return;
        }
        QDialog::keyPressEvent(e);
    }

    bool guardar() override
    {
        // The widgets are copied into m_rep here and not while typing, so until a save m_rep keeps
        // these values as they were loaded.
        m_rep.TipoAgrupaPor = m_agrupa->currentData().toInt();
        m_rep.ImprimeTotal = m_imprimeTotal->isChecked();
        m_rep.SeEntregaVuelto = m_vuelto->value();
        m_rep.Repartidor = m_repartidor->text();
        m_rep.Comentario = m_observacion->text();
        m_rep.IdZona = m_idZona;
        return GuardarReparto(m_rep);
    }

private:
    void tomar(int idComp, const QString& ids)
    {
        // Takes either one document (idComp set, ids empty) or a comma-separated list (idComp 0).
        // The list is stored in m_rep before the insert, which receives m_rep, and a single
        // document leaves an earlier list in place.
        if (!ids.isEmpty())
            m_rep.IdCompIN = ids;
        if (InsertarComprobantesReparto(m_rep, idComp, ids, m_proxNroRenglon))
            m_modificado = true;
        ++m_proxNroRenglon;
        // Goes to the last row, so the user sees what was just added.
        refrescar(true);
    }

    // A document of another run: the question naming that run; false when the user says no.
    bool aceptaOtroReparto(int id)
    {
        // The run being edited is passed along so that it does not count as another one. The
        // result is the id of the other run, or 0 when there is none.
        const qint64 otro = EstaEnOtroReparto(id, m_rep.IdReparto);
        if (otro == 0)
            return true;
        return ConfirmaSiNo(QStringLiteral("El comprobante ") + GetNombreAbrevYNroComprobante(id)
            + QStringLiteral(" ya se encuentra asignado al Reparto :\n") + GetDescripcionReparto(otro)
            + QStringLiteral(".\nDesea incluirlo en el presente reparto?"));
    }

    void agregarPorNumero()
    {
        // Modelos A gives 12, Modelos B 13, and the remaining option, Remitos, 25. The type also
        // decides which default point of sale is offered below.
        const quint8 tipo = m_modA->isChecked() ? 12 : m_modB->isChecked() ? 13 : 25;
        quint16 idPtoVta = quint16(tipo == 25 ? GetIdPtoVtaDefaultRemitos() : GetIdPtoVtaDefaultFacturacionGral());
        QString ptoVta = GetNroPtoVta(idPtoVta);
        QString numero;
        // Repeats only when the number is not found. The point of sale and number are declared
        // outside the loop, so the next prompt receives them as they stand and the user can
        // correct them.
        for (;;) {
            if (AbrirComprobantesSucursalYNumero(false, idPtoVta, ptoVta, numero) != mrOk)
                return;
            const int id = GetIdComprobanteXNro(tipo, idPtoVta, numero);
            if (id == 0) {
                MsjError(QStringLiteral("No se encuentra ") + GetNombreTipoComp(tipo) + u' '
                    + FormateaNroComprobante(ptoVta, numero));
                continue;
            }
            if (EstaEnRepartoTMP(id)) {
                MsjInfo(QStringLiteral("El comprobante ") + GetNombreTipoComp(tipo) + u' '
                    + FormateaNroComprobante(ptoVta, numero) + QStringLiteral(" ya se encuentra asignado."));
                return;
            }
            if (!aceptaOtroReparto(id))
                return;
            tomar(id, {});
            return;
        }
    }

    void agregarPorId()
    {
        // Goes on asking after each document, so several can be entered in a row; cancelling the
        // prompt is the way out. A refusal or a "no" to taking it from another run leads back to
        // the prompt.
        for (;;) {
            int id = 0;
            const int r = pedirComprobantePorId(id);
            if (r < 0)
                return;
            if (r == 0)
                continue;
            if (EstaEnRepartoTMP(id)) {
                MsjInfo(QStringLiteral("El comprobante ") + nombreYNumero(id) + QStringLiteral(" ya se encuentra asignado."));
                continue;
            }
            if (!aceptaOtroReparto(id))
                continue;
            tomar(id, {});
        }
    }

    void agregarPorZona()
    {
        int idZona = 0;
        if (AbrirZonasABM(false, idZona) != mrOk)
            return;
        m_idZona = idZona;
        // The dialog starts from sale invoices and delivery notes, and the set as it stands
        // afterwards goes into the query.
        SetOfTipoComprobante tipos = SCFacturasVenta;
        tipos += SCRemitos;
        SetOfEstadoComprobante estados;
        if (AbrirComprobantesTiposEstados(tipos, estados, true, true, true) != mrOk)
            return;
        QDate desde, hasta;
        if (AbrirFechaDesdeHasta(QStringLiteral("Comprobantes entre Fechas"), desde, hasta) != mrOk)
            return;
        QStringList sql { QStringLiteral("SELECT Id_Comprobante"), QStringLiteral("FROM Facturas"),
            QStringLiteral("WHERE (TipoComprobante IN(%1))").arg(ConjuntoBytesATexto(tipos)) };
        // Without a valid starting date the period is left out and the query covers documents of
        // any date.
        if (desde.isValid())
            sql << QStringLiteral("      AND (Fecha BETWEEN %1 AND %2)").arg(FechaSQL(desde), FechaSQL(hasta));
        sql << QStringLiteral("      AND(EmpresaEsDeZona(Id_Empresa, %1))").arg(idZona);
        // An empty filter means there is no condition to add; appending the AND regardless would
        // break the statement.
        const QString filtro = GetFiltroPtoVtaDenegados(0x21, QString());
        if (!filtro.isEmpty())
            sql << QStringLiteral("      AND ") + filtro;
        ConsultaSQL q(kPropietario, QStringLiteral("MyQGen"));
        if (!q.ejecutar(sql))
            return;
        QStringList ids;
        // Separates two outcomes with their own messages: the query found nothing, or it found
        // documents and none of them could be taken.
        bool alguno = false;
        while (q.siguiente()) {
            alguno = true;
            const int id = q.valor(0).toInt();
            // Takes documents that are not in this list, not in another run and have a delivery
            // place. Unlike adding by number or id, no question is asked about other runs: if 10
            // are found and 4 belong elsewhere, at most 6 are added.
            if (!EstaEnRepartoTMP(id) && EstaEnOtroReparto(id, m_rep.IdReparto) == 0 && GetIdLugarEntregaComprobante(id) != 0)
                ids << QString::number(id);
        }
        if (!alguno) {
            MsjInfo(QStringLiteral("No se encuentran comprobantes."));
            return;
        }
        if (ids.isEmpty()) {
            MsjInfo(QStringLiteral("No se encuentran comprobantes o estos, estan asignados a otro Reparto."));
            return;
        }
        // Set before tomar(), because the insert receives m_rep and should see the zone the
        // documents came from.
        m_rep.IdZona = idZona;
        tomar(0, ids.join(u','));
    }

    void eliminarComprobante()
    {
        const int id = idActual();
        if (id == 0)
            return;
        // The document's name is taken from the list for the question, so the user can check that
        // the current row is the one meant.
        const QString comp = m_modelo->record(m_grilla->currentIndex().row()).value(QStringLiteral("CompStr")).toString();
        if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar el comprobante : ") + comp))
            return;
        // The row is marked with state 22 in the work table instead of being deleted here; the
        // change reaches the stored run when guardar() succeeds.
        MarcarComprobanteRepartoTMP(id, 22);
        m_modificado = true;
        refrescar(false);
    }

    QLineEdit* m_observacion;
    QDoubleSpinBox* m_vuelto;
    QLineEdit* m_repartidor;
    QComboBox* m_agrupa;
    QCheckBox* m_imprimeTotal;
    QRadioButton* m_modA;
    QRadioButton* m_modB;
    QRadioButton* m_remitos;
    QPushButton* m_porZona;
    int m_proxNroRenglon = 1;
    qint64 m_idZona = 0;
};

// ---- Confirmation -------------------------------------------------------------------------------

class TFrmRepartosConfirma : public TFrmRepartoBase {
public:
    TFrmRepartosConfirma(const QString& caption, qint64 idRep)
        : TFrmRepartoBase(caption, idRep, true)
    {
        setObjectName(QStringLiteral("FrmRepartosConfirma"));
        auto* raiz = new QVBoxLayout(this);
        auto* grupo = new QGroupBox(QStringLiteral("Confirmación de Repartos"), this);
        auto* lg = new QVBoxLayout(grupo);
        m_grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
        lg->addWidget(m_grilla, 1);
        lg->addWidget(m_vacio);
        raiz->addWidget(grupo, 1);
        auto* pie = new QHBoxLayout;
        auto boton = [&](const QString& t, const char* n) { return AgregarBoton(this, pie, t, n); };
        auto* confirmar = boton(QStringLiteral("Confirmar Comprobante [INS]"), "BtnConfirmarComprobante");
        auto* excel = boton(QStringLiteral("Exportar a Excel"), "BtnExportarExcel");
        pie->addStretch(1);
        auto* salir = boton(QStringLiteral("Salir"), "BtnSalir");
        raiz->addLayout(pie);
        m_grilla->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_grilla, &QTableView::customContextMenuRequested, this, [this](const QPoint& p) {
            // The menu acts on the current row, even when several rows are selected. With no
            // current row there is no menu.
            const int id = idActual();
            if (id == 0)
                return;
            QMenu menu(this);
            const QString comp = m_modelo->record(m_grilla->currentIndex().row()).value(QStringLiteral("CompStr")).toString();
            QAction* a = menu.addAction(QStringLiteral("Confirmar ") + comp + QStringLiteral(" ?"));
            // State 9 is the mark that confirmarComprobante() sets, so a document already
            // confirmed shows the entry greyed out.
            a->setEnabled(EstadoComprobanteRepartoTMP(id) != 9);
            // The position comes in viewport coordinates, so it is mapped from the viewport and
            // not from the grid, whose header would shift it. Dismissing the menu returns null,
            // which does not match the action.
            if (menu.exec(m_grilla->viewport()->mapToGlobal(p)) == a)
                confirmarComprobante(id);
        });
        connect(confirmar, &QPushButton::clicked, this, &TFrmRepartosConfirma::confirmarPorId);
        connect(excel, &QPushButton::clicked, this, [this] {
            ExportarVistaAExcel(m_grilla, false, SoloCaracteresValidos(windowTitle()));
        });
        connect(salir, &QPushButton::clicked, this, &QDialog::close);
        refrescar(false);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
            confirmarPorId();
            return;
        }
        QDialog::keyPressEvent(e);
    }
    // The run's id is enough, since the marks and comments are already in the work table.
    bool guardar() override { return GuardarConfirmacion(m_idRep); }

private:
    void confirmarComprobante(int id)
    {
        // Shared by the menu and the entry by id. The mark stays in the work table until the user
        // agrees to save on closing.
        MarcarComprobanteRepartoTMP(id, 9);
        m_modificado = true;
        refrescar(false);
    }

    void confirmarPorId()
    {
        for (;;) {
            int id = 0;
            const int r = pedirComprobantePorId(id);
            if (r < 0)
                return;
            if (r == 0)
                continue;
            // The state in the work table answers two questions: 0 means the document is not in
            // this run, 9 that it is already confirmed. A document in state 20, for example,
            // passes both checks and is marked 9.
            const int estado = EstadoComprobanteRepartoTMP(id);
            if (estado == 0) {
                MsjInfo(QStringLiteral("El comprobante ") + nombreYNumero(id) + QStringLiteral(" no se encuentra en el reparto."));
                continue;
            }
            if (estado == 9) {
                MsjInfo(QStringLiteral("El comprobante ") + nombreYNumero(id) + QStringLiteral(" ya se encuentra confirmado."));
                continue;
            }
            confirmarComprobante(id);
        }
    }
};

template <class F> void Mostrar(F* f)
{
    // Declared before the dialog runs and kept in scope until it ends, so Enter moves between
    // fields for that time.
    const GuardaEnterComoTab enter(true);
    f->setWindowState(Qt::WindowMaximized);
    EjecutarYLiberar(f, [](int) {});
}

} // namespace

void AbrirRepartosABM(const QString& caption, qint64& idReparto)
{
    auto* f = new TFrmRepartosABM(caption, idReparto);
    const GuardaEnterComoTab enter(true);
    f->setWindowState(Qt::WindowMaximized);
    // The callback reads the id from the dialog itself, so it has to run before the dialog is
    // released; f must not be used after this call. If the caller passed 0 and saving gave m_rep
    // the id 57, idReparto becomes 57. While the id is still 0, the caller's value is left alone.
    EjecutarYLiberar(f, [&](int) {
        if (f->idGuardado() != 0)
            idReparto = f->idGuardado();
    });
}

void AbrirRepartosConfirma(const QString& caption, qint64 idReparto)
{
    Mostrar(new TFrmRepartosConfirma(caption, idReparto));
}
