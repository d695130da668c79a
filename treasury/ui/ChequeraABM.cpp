#include "ChequeraABM.h"

#include "ChequesABM.h"
#include "ChequesInformes.h"
#include "ColumnasVisibles.h"
#include "DlgFecha.h"
#include "DtMod.h"
#include "DtModCheques.h"
#include "EmpresasCodigo.h"
#include "GanchosDialogos.h"
#include "IntDlg.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Reconciled numbers on money green, expired ones on red, both with black text.
class DelegadoNumeros : public QStyledItemDelegate {
public:
    DelegadoNumeros(QObject* padre, int colEstado)
        : QStyledItemDelegate(padre)
        , m_colEstado(colEstado)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        const QString estado = i.siblingAtColumn(m_colEstado).data(Qt::EditRole).toString().trimmed();
        QColor fondo;
        if (estado == QLatin1String("Conciliado"))
            fondo = QColor(0xC0, 0xDC, 0xC0);
        else if (estado == QLatin1String("Vencido"))
            fondo = QColor(Qt::red);
        if (!fondo.isValid())
            return;
        o->backgroundBrush = QBrush(fondo);
        o->palette.setColor(QPalette::Text, Qt::black);
        o->palette.setColor(QPalette::HighlightedText, Qt::black);
        o->palette.setColor(QPalette::Highlight, fondo.darker(115));
    }

private:
    int m_colEstado;
};

class TFrmChequeraABM : public QDialog {
public:
    TFrmChequeraABM()
        : m_chequeras(new QSqlQueryModel(this))
        , m_numeros(new QSqlQueryModel(this))
    {
        setObjectName(QStringLiteral("FrmChequeraABM"));
        setWindowTitle(QStringLiteral("Chequeras Bancos"));
        auto* principal = new QVBoxLayout(this);

        auto* libros = new QGroupBox(QStringLiteral("Chequeras"), this);
        auto* lLibros = new QVBoxLayout(libros);
        m_soloDisponibles = new QCheckBox(QStringLiteral("Solo chequeras Disponibles"), libros);
        m_soloDisponibles->setObjectName(QStringLiteral("ChkSoloDisponibles"));
        m_soloDisponibles->setChecked(true);
        lLibros->addWidget(m_soloDisponibles);
        m_grillaLibros = new QTableView(libros);
        m_grillaLibros->setObjectName(QStringLiteral("GrdChequeras"));
        lLibros->addWidget(m_grillaLibros, 1);
        m_sinChequeras = new QLabel(QStringLiteral("Sin chequeras"), libros);
        m_sinChequeras->setAlignment(Qt::AlignCenter);
        lLibros->addWidget(m_sinChequeras);
        auto* bLibros = new QHBoxLayout;
        m_nuevo = boton("Nuevo", "BtnNuevo", bLibros);
        m_editar = boton("Editar", "BtnEditar", bLibros);
        m_eliminar = boton("Eliminar", "BtnEliminar", bLibros);
        m_finalizar = boton("SetFinalizada", "BtnSetFinalizada", bLibros);
        m_finalizar->setVisible(EsUsuarioTecnico());
        bLibros->addStretch(1);
        lLibros->addLayout(bLibros);
        principal->addWidget(libros, 1);

        m_consultar = new QPushButton(QStringLiteral("Consultar Cheques"), this);
        m_consultar->setObjectName(QStringLiteral("BtnConsultar"));
        m_consultar->setAutoDefault(false);
        principal->addWidget(m_consultar);

        m_grupoNumeros = new QGroupBox(QStringLiteral("Cheques"), this);
        auto* lNumeros = new QVBoxLayout(m_grupoNumeros);
        m_grillaNumeros = new QTableView(m_grupoNumeros);
        m_grillaNumeros->setObjectName(QStringLiteral("GrdCheques"));
        lNumeros->addWidget(m_grillaNumeros, 1);
        auto* bNumeros = new QHBoxLayout;
        m_vencido = boton("Cheque Vencido", "BtnVencido", bNumeros);
        m_conciliar = boton("Conciliar Cheque", "BtnConciliar", bNumeros);
        m_ver = boton("&Ver Cheque", "BtnVerCheque", bNumeros);
        m_anular = boton("&Anular Cheque", "BtnAnular", bNumeros);
        bNumeros->addStretch(1);
        lNumeros->addLayout(bNumeros);
        principal->addWidget(m_grupoNumeros, 2);
        m_grupoNumeros->hide();

        auto* abajo = new QHBoxLayout;
        abajo->addStretch(1);
        auto* aceptar = boton("&Aceptar [F2]", "BtnAceptar", abajo);
        auto* salir = boton("&Salir", "BtnSalir", abajo);
        principal->addLayout(abajo);

        RegistrarGrilla(m_grillaLibros, false, m_chequeras);
        RegistrarGrilla(m_grillaNumeros, false, m_numeros);

        connect(m_soloDisponibles, &QCheckBox::toggled, this, [this] { cargarLibros(); });
        connect(m_nuevo, &QPushButton::clicked, this, [this] { nuevo(); });
        connect(m_editar, &QPushButton::clicked, this, [this] { editar(); });
        connect(m_eliminar, &QPushButton::clicked, this, [this] { eliminar(); });
        connect(m_finalizar, &QPushButton::clicked, this, [this] {
            for (int f = 0; f < m_chequeras->rowCount(); ++f)
                FinalizarChequeraCompleta(m_chequeras->record(f).value(QStringLiteral("Id_Chequera")).toInt());
            cargarLibros();
        });
        connect(m_consultar, &QPushButton::clicked, this, [this] { mostrarNumeros(); });
        connect(m_vencido, &QPushButton::clicked, this, [this] { vencer(); });
        connect(m_conciliar, &QPushButton::clicked, this, [this] { conciliar(); });
        connect(m_ver, &QPushButton::clicked, this, [this] { verCheque(); });
        connect(m_grillaNumeros, &QTableView::doubleClicked, this, [this] { verCheque(); });
        connect(m_anular, &QPushButton::clicked, this, [this] { anular(); });
        connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        cargarLibros();
        resize(820, 420);
    }
    ~TFrmChequeraABM() override
    {
        LiberarGrilla(m_grillaLibros);
        LiberarGrilla(m_grillaNumeros);
    }

    int idActual() const { return libroActual().value(QStringLiteral("Id_Chequera")).toInt(); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2) {
            accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    QPushButton* boton(const char* texto, const char* nombre, QHBoxLayout* fila)
    {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        fila->addWidget(b);
        return b;
    }

    static QSqlRecord registroDe(QTableView* grilla, QSqlQueryModel* modelo)
    {
        const QModelIndex i = grilla->currentIndex();
        if (!i.isValid())
            return {};
        const auto* c = CompanionDeGrilla(grilla);
        return modelo->record(c && c->proxy() ? c->proxy()->mapToSource(i).row() : i.row());
    }
    QSqlRecord libroActual() const { return registroDe(m_grillaLibros, m_chequeras); }
    QSqlRecord numeroActual() const { return registroDe(m_grillaNumeros, m_numeros); }

    void cargarLibros(int idUbicar = 0)
    {
        AbrirChequerasModelo(m_chequeras, m_soloDisponibles->isChecked());
        FormateaCamposFecha(QStringLiteral("DD/MM/YY"), *m_chequeras);
        MostrarColumnas(m_grillaLibros, m_chequeras,
            { { "NroChequera", "Nro.Chequera", 80 }, { "FechaCreacion", "F.Creación", 75 }, { "CodigoBanco", "Banco", 80 },
                { "NroChqDesde", "1er.Cheque", 80 }, { "NroChqHasta", "Ult.Cheque", 80 },
                { "CantidadChq", "Cant.Cheques", 80 }, { "EsECheque", "E-Chq", 50 }, { "EstadoStr", "Estado", 100 } });
        const bool hay = m_chequeras->rowCount() > 0;
        m_sinChequeras->setVisible(!hay);
        int fila = 0;
        for (int f = 0; idUbicar != 0 && f < m_chequeras->rowCount(); ++f)
            if (m_chequeras->record(f).value(QStringLiteral("Id_Chequera")).toInt() == idUbicar)
                fila = f;
        if (hay)
            m_grillaLibros->selectRow(fila);
        connect(m_grillaLibros->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { alMoverLibro(); }, Qt::UniqueConnection);
        alMoverLibro();
    }

    // Moving in the book list shrinks the form back to the books.
    void alMoverLibro()
    {
        const QSqlRecord r = libroActual();
        const bool hay = m_chequeras->rowCount() > 0;
        m_editar->setEnabled(hay);
        m_eliminar->setEnabled(hay);
        m_consultar->setEnabled(hay);
        m_consultar->setText(hay ? QStringLiteral("Consultar cheques de ") + r.value(QStringLiteral("CodigoBanco")).toString().trimmed()
                + QStringLiteral(" - ") + r.value(QStringLiteral("NroChequera")).toString()
                                 : QStringLiteral("Consultar Cheques"));
        if (m_grupoNumeros->isVisible()) {
            m_grupoNumeros->hide();
            resize(width(), 420);
        }
    }

    void mostrarNumeros()
    {
        if (idActual() == 0)
            return;
        m_grupoNumeros->show();
        cargarNumeros(0);
        resize(width(), 720);
    }

    void cargarNumeros(int filaUbicar)
    {
        AbrirNumerosChequeraModelo(m_numeros, idActual());
        FormateaCamposReales(*m_numeros);
        FormateaCamposFecha(QStringLiteral("DD/MM/YY"), *m_numeros);
        MostrarColumnas(m_grillaNumeros, m_numeros,
            { { "NroCheque", "Nro.Cheque", 80 }, { "NroInterno", "Nro.Int", 70 }, { "FechaEgreso", "F.Egreso", 75 },
                { "FechaDeposito", "F.Deposito", 75 }, { "EntregadoA", "Entregado A", 180 }, { "Importe", "Importe", 100 },
                { "EstadoStr", "Estado", 100 } });
        const int colEstado = m_numeros->record().indexOf(QStringLiteral("EstadoStr"));
        if (!m_delegado && colEstado >= 0) {
            m_delegado = new DelegadoNumeros(m_grillaNumeros, colEstado);
            m_grillaNumeros->setItemDelegate(m_delegado);
        }
        if (m_numeros->rowCount() > 0)
            m_grillaNumeros->selectRow(qBound(0, filaUbicar, m_numeros->rowCount() - 1));
        connect(m_grillaNumeros->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { alMoverNumero(); }, Qt::UniqueConnection);
        alMoverNumero();
    }

    void alMoverNumero()
    {
        const QString estado = numeroActual().value(QStringLiteral("EstadoStr")).toString().trimmed().toLower();
        const bool hay = m_numeros->rowCount() > 0;
        m_conciliar->setEnabled(hay && estado == QLatin1String("activo"));
        m_vencido->setEnabled(hay && estado == QLatin1String("activo"));
        m_anular->setEnabled(hay && estado == QLatin1String("disponible"));
        m_ver->setEnabled(hay && estado != QLatin1String("disponible"));
    }

    // Bank, number and range, proposed from d; false when any step is cancelled.
    bool preguntar(TDatosChequera& d)
    {
        if (AbrirEmpresasCodigo(QStringLiteral("Chequera de Banco"), d.banco, false, SetOfClasesEmpresas { 'B' }) != mrOk)
            return false;
        int nro = d.nroChequera;
        if (AbrirIntDlg(QStringLiteral("Seleccione Nro. Chequera"), nro) != mrOk)
            return false;
        d.nroChequera = nro;
        qint64 desde = d.nroDesde;
        if (AbrirIntDlgInt64(QStringLiteral("Indique primer Cheque"), desde) != mrOk)
            return false;
        qint64 hasta = d.idChequera == 0 ? desde + 50 : d.nroHasta;
        if (AbrirIntDlgInt64(QStringLiteral("Indique último Cheque"), hasta) != mrOk)
            return false;
        d.nroDesde = desde;
        d.nroHasta = hasta;
        return true;
    }

    void nuevo()
    {
        TDatosChequera d;
        d.nroChequera = ProximoNroChequera();
        d.nroDesde = 1;
        if (!preguntar(d) || !ValidaNumerosChequera(d))
            return;
        d.esECheque = ConfirmaSiNo(QStringLiteral("Es Chequera Electronia ?"));
        if (InsertaChequera(d))
            cargarLibros(d.idChequera);
    }

    void editar()
    {
        TDatosChequera d;
        if (!LeerChequera(idActual(), d) || !preguntar(d))
            return;
        if (ActualizarChequera(d))
            cargarLibros(d.idChequera);
    }

    void eliminar()
    {
        const int id = idActual();
        if (id == 0)
            return;
        if (ChequeraTieneCheques(id)) {
            MsjInfo(QStringLiteral("Imposible Eliminar la Chequera, ya han sido Generados y Entregados Cheques"));
            return;
        }
        if (!ConfirmaSiNo(QStringLiteral("Seguro de Eliminar la Chequera Nro : ")
                + libroActual().value(QStringLiteral("NroChequera")).toString() + u'?'))
            return;
        if (EliminarChequera(id))
            cargarLibros();
    }

    QString nroCheque() const { return numeroActual().value(QStringLiteral("NroCheque")).toString().trimmed(); }
    int idCheque() const { return numeroActual().value(QStringLiteral("Id_Cheque")).toInt(); }
    int filaNumero() const { return m_grillaNumeros->currentIndex().row(); }

    void anular()
    {
        const QString nro = nroCheque();
        if (nro.isEmpty())
            return;
        if (idCheque() == 0 && !ConfirmaSiNo(QStringLiteral("Desea Anular el Cheque Nro : ") + nro))
            return;
        const int fila = filaNumero();
        if (AnularNroChequera(idActual(), nro))
            cargarNumeros(fila);
    }

    void vencer()
    {
        if (!ConfirmaSiNo(QStringLiteral("Desea establecer el Cheque Nro : ") + nroCheque()
                + QStringLiteral(", como vencido.\nEsta accion es irreversible")))
            return;
        const int fila = filaNumero();
        if (VencerCheque(idCheque(), GanchosDialogos::FechaHoraServidor()))
            cargarNumeros(fila);
    }

    void conciliar()
    {
        if (!ConfirmaSiNo(QStringLiteral("Desea Conciliar el Cheque Nro : ") + nroCheque()
                + QStringLiteral("\nEsta accion es irreversible")))
            return;
        QDate fecha = GanchosDialogos::FechaServidor();
        if (AbrirDlgFecha(QStringLiteral("Fecha de Conciliacion"), fecha) != mrOk)
            return;
        const int fila = filaNumero();
        if (ConciliarCheque(idCheque(), fecha))
            cargarNumeros(fila);
    }

    void verCheque()
    {
        TRCheque c;
        if (idCheque() != 0 && LeerCheque(c, idCheque()))
            AbrirChequesABM(true, c);
    }

    QSqlQueryModel* m_chequeras;
    QSqlQueryModel* m_numeros;
    QCheckBox* m_soloDisponibles;
    QTableView* m_grillaLibros;
    QTableView* m_grillaNumeros;
    QLabel* m_sinChequeras;
    QPushButton* m_nuevo;
    QPushButton* m_editar;
    QPushButton* m_eliminar;
    QPushButton* m_finalizar;
    QPushButton* m_consultar;
    QGroupBox* m_grupoNumeros;
    QPushButton* m_vencido;
    QPushButton* m_conciliar;
    QPushButton* m_ver;
    QPushButton* m_anular;
    DelegadoNumeros* m_delegado = nullptr;
};

} // namespace

quint8 AbrirChequeraABM(quint8 Modo, int& IdChequera)
{
    Q_UNUSED(Modo);
    TFrmChequeraABM form;
    const int r = form.exec() == QDialog::Accepted ? 1 : 2;
    IdChequera = form.idActual();
    return quint8(r);
}
