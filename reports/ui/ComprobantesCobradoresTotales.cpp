#include "ComprobantesCobradoresTotales.h"

#include "ClasesEmpresas.h"
#include "ConsultaSQL.h"
#include "DtModDivisas.h"
#include "FechaDesdeHasta.h"
#include "MovimientosAIncluir.h"
#include "ReporteGrilla.h"
#include "ReporteListado.h"
#include "RubrosArticulos.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr Qt::Alignment kDer = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kIzq = Qt::AlignLeft | Qt::AlignVCenter;

TReporte declarar(const QString& titulo)
{
    TListado l = NuevoListado(SoloCaracteresValidos(titulo), titulo, QPageLayout::Portrait,
        {
            { QStringLiteral("Código"), QStringLiteral("Codigo"), 60, TFormatoCampo::Texto, kIzq },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre"), 260, TFormatoCampo::Texto, kIzq },
            { QStringLiteral("Totales"), QStringLiteral("Total"), 90, TFormatoCampo::Importe, kDer, true },
            { QStringLiteral("Comisión"), QStringLiteral("ImpComi"), 90, TFormatoCampo::Importe, kDer, true },
        });
    // Only the report's totals: QRlblTotalBase and QRlblTotalComi.
    l.reporte.totalesPagina = {};
    for (TElementoBanda& e : l.reporte.resumen.elementos) {
        if (e.nombre == NombresListado::TotalFinal + QStringLiteral("Total"))
            e.nombre = QStringLiteral("TotalBase");
        else if (e.nombre == NombresListado::TotalFinal + QStringLiteral("ImpComi"))
            e.nombre = QStringLiteral("TotalComi");
    }
    return l.reporte;
}

class TFrmComprobantesCobradoresTotales : public QDialog {
public:
    TFrmComprobantesCobradoresTotales(const QString& titulo, bool garantes, QSqlQueryModel* modelo)
        : QDialog(QApplication::activeWindow())
        , m_modelo(modelo)
        , m_titulo(titulo)
    {
        setObjectName(QStringLiteral("FrmComprobantesCobradoresTotales"));
        setWindowTitle(titulo);
        m_modelo->setParent(this);
        QString divisa;
        NombreAbrDivisaSucursal(divisa);
        m_modelo->setHeaderData(1, Qt::Horizontal, QStringLiteral("Código"));
        m_modelo->setHeaderData(2, Qt::Horizontal, QStringLiteral("Nombre"));
        m_modelo->setHeaderData(3, Qt::Horizontal, QStringLiteral("Total Oper ") + divisa);
        m_modelo->setHeaderData(4, Qt::Horizontal,
            garantes ? QStringLiteral("Comisión") : QStringLiteral("Total Comi ") + divisa);
        m_grilla = new TqmkGrillaSumas(this);
        m_grilla->setObjectName(QStringLiteral("cxGridDivisas"));
        // The grid's companion formats the amounts; the sums read the rows through it.
        RegistrarGrilla(m_grilla->grilla(), false, m_modelo);
        m_grilla->setModel(CompanionDeGrilla(m_grilla->grilla())->proxy());
        m_grilla->setColumnasSuma({ 3, 4 });
        m_grilla->grilla()->setColumnHidden(0, true);
        m_grilla->pie()->setColumnHidden(0, true);
        m_grilla->grilla()->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        m_grilla->grilla()->resizeColumnToContents(1);

        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
        connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
        auto* excel = new QPushButton(QStringLiteral("Exportar a Excel"), this);
        excel->setObjectName(QStringLiteral("BtnExportar"));
        connect(excel, &QPushButton::clicked, this,
            [this] { ExportarVistaAExcel(m_grilla->grilla(), false, SoloCaracteresValidos(windowTitle())); });
        auto* imprimir = new QPushButton(QStringLiteral("&Imprimir [F7]"), this);
        imprimir->setObjectName(QStringLiteral("BtnImprimir"));
        connect(imprimir, &QPushButton::clicked, this, &TFrmComprobantesCobradoresTotales::imprimir);
        auto* botones = new QHBoxLayout;
        botones->addWidget(imprimir);
        botones->addWidget(excel);
        botones->addStretch();
        botones->addWidget(aceptar);
        botones->addWidget(cancelar);
        auto* cuerpo = new QVBoxLayout(this);
        cuerpo->addWidget(m_grilla);
        cuerpo->addLayout(botones);
        resize(720, 480);
    }

    ~TFrmComprobantesCobradoresTotales() override { LiberarGrilla(m_grilla->grilla()); }

    void imprimir()
    {
        const std::unique_ptr<TFuenteReporte> filas = FuenteDeConsultaModelo(*m_modelo);
        PrevisualizarReporte(ComponerReporte(declarar(m_titulo), *filas), this);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F7) {
            imprimir();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    QSqlQueryModel* m_modelo;
    QString m_titulo;
    TqmkGrillaSumas* m_grilla = nullptr;
};

} // namespace

int MostrarCobradoresTotales(const TParamCobradoresTotales& p, quint8 imprime)
{
    ConsultaSQL c(QStringLiteral("FrmComprobantesCobradoresTotales"), QStringLiteral("MyQTotales"));
    if (!c.ejecutar(SqlCobradoresTotales(p)))
        return 0;
    auto* modelo = new QSqlQueryModel;
    modelo->setQuery(c.tomar());
    while (modelo->canFetchMore())
        modelo->fetchMore();
    if (MsjSinResultado(modelo->rowCount())) {
        delete modelo;
        return 0;
    }
    const QString titulo = TituloCobradoresTotales(p);
    if (imprime == 1) {
        const std::unique_ptr<TFuenteReporte> filas = FuenteDeConsultaModelo(*modelo);
        PrevisualizarReporte(ComponerReporte(declarar(titulo), *filas), QApplication::activeWindow());
        delete modelo;
        return 0;
    }
    auto* f = new TFrmComprobantesCobradoresTotales(titulo, p.Por == TTotalesPor::Garantes, modelo);
    const int r = f->exec() == QDialog::Accepted ? mrOk : mrCancel;
    delete f;
    return r;
}

namespace {

QString nombreClase(char clase)
{
    return GetNombreClaseEmpresa(SetOfClasesEmpresas { clase });
}

} // namespace

TReporteCompuesto ComponerCobradoresTotales(const TParamCobradoresTotales& p, int* filas)
{
    ConsultaSQL c(QStringLiteral("FrmComprobantesCobradoresTotales"), QStringLiteral("MyQTotales"));
    c.query().setForwardOnly(true);
    QSqlQuery q;
    if (c.ejecutar(SqlCobradoresTotales(p)))
        q = c.tomar();
    return ComponerListado(declarar(TituloCobradoresTotales(p)), q, filas);
}

int AbrirComprobantesCobradoresTotales(quint8 EsVendedor, quint8 Imprime)
{
    TParamCobradoresTotales p;
    p.Por = EsVendedor == 1 ? TTotalesPor::Vendedores : TTotalesPor::Cobradores;
    p.NombreClase = nombreClase(EsVendedor == 1 ? 'V' : 'O');
    if (AbrirFechaDesdeHasta(QStringLiteral("Totales Movimientos Entre Fechas"), p.Desde, p.Hasta) != mrOk)
        return 0;
    if (p.Por == TTotalesPor::Vendedores) {
        QString titulo;
        if (AbrirRubrosDeArticulos(p.Rubros, p.RubrosRango) != mrOk
            || SeleccionarMovimientosAIncluir(p.Tipos, titulo, p.IdsPtosVta) != mrOk)
            return 0;
    }
    return MostrarCobradoresTotales(p, Imprime);
}

int AbrirComprobantesCobradoresTotalesGarantes(quint8 Imprime, const SetOfTipoComprobante& Tipos)
{
    TParamCobradoresTotales p;
    p.Por = TTotalesPor::Garantes;
    p.NombreClase = nombreClase('G');
    p.Tipos = ConjuntoBytesATexto(Tipos);
    if (AbrirFechaDesdeHasta(QStringLiteral("Totales Movimientos Entre Fechas"), p.Desde, p.Hasta) != mrOk)
        return 0;
    return MostrarCobradoresTotales(p, Imprime);
}
