#include "ComprobantesMuestra.h"

#include "Acciones.h"
#include "AplicaPermisos.h"
#include "ComprobanteDetalle.h"
#include "ComprobantesBusqueda.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "Empresas.h"
#include "FechaDesdeHasta.h"
#include "Linea.h"
#include "TAppMsg.h"
#include "ZtWinReg.h"
#include "qmkBrowser.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTimer>

namespace GanchosComprobantesMuestra {
std::function<void(const QString& ids)> imprimirComprobantes;
} // namespace GanchosComprobantesMuestra

namespace {

const QString kTitulo = QStringLiteral("Muestra Comprobantes");
const QString kTituloImpagos = QStringLiteral("Muestra Comprobantes Impagos");
constexpr quint8 kEstadoImpago = 2;

// What the entry procedure asks of the browser.
struct TModoMuestra {
    bool buscaXFecha = false;
    bool agrupado = false;
    bool impagos = false;
    bool sinBalancear = false;
    bool multi = false;
    bool seleccionUnica = false; // the pick whose no-result text names the states
    int idEmpresa = 0;
    SetOfTipoComprobante tipos;
    SetOfEstadoComprobante estados;
    QDate desde;
    QDate hasta;
    QString ids; // fixed at the first build
    int idPreseleccion = 0; // the row made current once the list is built
};

// The grid's columns in the order shown, with their titles.
struct TColumna {
    const char* campo;
    const char* titulo;
    int ancho;
};
const TColumna kColumnas[] = {
    { "Id_Comprobante", "IdComp", 60 },
    { "Id_Empresa", "Id_Empresa", 50 },
    { "Fecha", "Fecha", 70 },
    { "TipoAbreviado", "Tipo", 80 },
    { "NroComprobanteLegal", "Número", 110 },
    { "CodigoEmpresa", "Cod.Emp", 70 },
    { "NombreEmpresa", "Empresa", 260 },
    { "CantComp", "Cantidad", 70 },
    { "Total", "Total", 100 },
    { "SinBalancear", "Dif.S.Bal", 90 },
    { "Saldo", "Saldo", 100 },
    { "EstadoSTR", "Estado", 90 },
    { "Vence", "Vence", 70 },
    { "DiasAlVenc", "Dias Vto.", 65 },
    { "DiasCondPago", "Dias Plazo", 70 },
    { "Observaciones", "Observaciones", 220 },
};

class TFrmComprobantesMuestra : public TqmkBrowser {
public:
    TFrmComprobantesMuestra(QWidget* propietario, const QString& titulo, const TModoMuestra& modo)
        : TqmkBrowser(propietario, titulo)
        , m_modo(modo)
    {
        setObjectName(QStringLiteral("FrmComprobantesMuestra"));
        grilla()->setObjectName(QStringLiteral("cxGridComprobantes"));
        botonAceptar()->setObjectName(QStringLiteral("BtnAceptar"));
        botonCancelar()->setObjectName(QStringLiteral("BtnCancelar"));
        setPrefijoCantidad(QStringLiteral("Comprobantes mostrados : "));
        setAyuda(QStringLiteral("Buscar por Nombre : Ctrl + B"));
        panelDetalle()->hide();

        const auto boton = [&](const char* nombre, const QString& texto, auto accion) {
            auto* b = new QPushButton(texto, this);
            b->setObjectName(QLatin1String(nombre));
            b->setAutoDefault(false);
            filaBotones()->addWidget(b);
            connect(b, &QPushButton::clicked, this, accion);
            return b;
        };
        m_refrescar = boton("BtnRefrescar", QStringLiteral("&Refrescar [F5]"), [this] { refrescar(); });
        m_detalle = boton("BtnDetalle", QStringLiteral("&Detalle [F4]"), [this] { detalle(); });
        m_imprimir = boton("BtnImprimir", QStringLiteral("&Imprimir [F7]"), [this] { imprimir(); });
        m_imprimir->setEnabled(bool(GanchosComprobantesMuestra::imprimirComprobantes));

        // The selection panel: "Seleccionar todos" and the totals of the chosen rows.
        seleccionarTodos()->setText(QStringLiteral("Seleccionar todos [F10]"));
        const auto total = [&](const char* nombre, const QString& etiqueta) {
            auto* l = new QLabel(etiqueta, this);
            auto* e = new QLineEdit(this);
            e->setObjectName(QLatin1String(nombre));
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            e->setAlignment(Qt::AlignRight);
            e->setFixedWidth(120);
            filaBotones()->insertWidget(1, e);
            filaBotones()->insertWidget(1, l);
            m_panelSeleccion << l << e;
            return e;
        };
        m_totalSelecc = total("EdtTotalSelecc", QStringLiteral("Total Selecc. :"));
        m_saldoSelecc = total("EdtSaldoSelecc", QStringLiteral("Ttl.Saldo Selecc. :"));

        setMultiSel(modo.multi);
        for (QWidget* w : std::as_const(m_panelSeleccion))
            w->setVisible(modo.multi);
        if (modo.agrupado) {
            m_detalle->hide();
            m_imprimir->hide();
        }
        m_conObservaciones = DtMod && DtMod->SucursalBool(QStringLiteral("UsaObservacionEnComprobantes"));
        m_idVisible = EsUsuarioTecnico() || LeerIniSI(SeccionIni(), QStringLiteral("MuestraIdCompEnCompras"));
        if (m_conObservaciones || modo.impagos) {
            QFont f = grilla()->font();
            f.setPointSize(8);
            grilla()->setFont(f);
        }
        grilla()->verticalHeader()->setDefaultSectionSize(grilla()->fontMetrics().height() + 8);

        // A double click (or Alt+Enter) shows the document instead of accepting it.
        disconnect(grilla(), &QTableView::doubleClicked, this, nullptr);
        connect(grilla(), &QTableView::doubleClicked, this, [this] { verComprobante(); });
        connect(grilla(), &QTableView::clicked, this, [this](const QModelIndex& i) { alClic(i); });
        connect(grilla()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { sumarSeleccion(); });
        resize(1100, 600);
    }

    // Builds the list; false when there is nothing to show.
    bool construir()
    {
        if (ListaIds(m_modo.ids).isEmpty())
            m_modo.ids = IdsComprobantesMuestra(
                m_modo.idEmpresa, m_modo.tipos, m_modo.estados, m_modo.desde, m_modo.hasta);
        if (ListaIds(m_modo.ids).isEmpty())
            return false;
        buscar(0);
        if (m_modo.idPreseleccion != 0)
            irAId(m_modo.idPreseleccion);
        return filas() > 0;
    }

    // A new date range: the documents are chosen again.
    void nuevoRango(const QDate& desde, const QDate& hasta)
    {
        m_modo.desde = desde;
        m_modo.hasta = hasta;
        m_modo.ids.clear();
    }

    const TModoMuestra& modo() const { return m_modo; }

    void irAId(int idComprobante)
    {
        for (int f = 0; f < filas(); ++f)
            if (registro(f).value(QStringLiteral("Id_Comprobante")).toInt() == idComprobante) {
                irAFila(f);
                return;
            }
    }

    int idActual() const { return registroActual().value(QStringLiteral("Id_Comprobante")).toInt(); }

    void alMostrarse()
    {
        if (DtMod)
            AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
        AplicaPermisosUsuario(this);
        grilla()->setFocus();
        // The current row counts as chosen, as if Space had been pressed on it.
        if (multiSel() && filas() > 0 && grilla()->selectionModel()->selectedRows().isEmpty())
            grilla()->selectionModel()->select(
                grilla()->currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The chosen ids in the order they were chosen, joined by ",".
    QString idsElegidos() const
    {
        QStringList ids;
        const QVariantList elegidos = valoresElegidos(QStringLiteral("Id_Comprobante"));
        for (const QVariant& v : elegidos)
            ids << QString::number(v.toLongLong());
        return ids.join(u',');
    }

protected:
    bool ejecutarBusqueda(int, QSqlQueryModel* consulta) override
    {
        TBusquedaComprobantes b;
        b.ids = m_modo.ids;
        b.agrupado = m_modo.agrupado;
        b.sinBalancear = m_modo.sinBalancear;
        b.conObservaciones = m_conObservaciones;
        b.nombre = m_nombre;
        return AbrirBusquedaComprobantes(consulta, b);
    }

    void alBuscar(int, int) override
    {
        QSqlQueryModel* q = consulta();
        FormateaCamposReales(*q);
        FormateaCamposFecha(QStringLiteral("DD/MM/YY"), *q);
        FijarMascaraColumna(*q, QStringLiteral("DiasAlVenc"), QStringLiteral("0"));
        FijarMascaraColumna(*q, QStringLiteral("DiasCondPago"), QStringLiteral("0"));
        FijarMascaraColumna(*q, QStringLiteral("CantComp"), QStringLiteral("0"));
        const QSqlRecord r = q->record();
        QHeaderView* cabecera = grilla()->horizontalHeader();
        for (int c = 0; c < r.count(); ++c)
            grilla()->setColumnHidden(c, true);
        int visual = 0;
        for (const TColumna& col : kColumnas) {
            const int c = r.indexOf(QLatin1String(col.campo));
            if (c < 0)
                continue;
            q->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(col.titulo));
            cabecera->moveSection(cabecera->visualIndex(c), visual++);
            grilla()->setColumnHidden(c, !visible(QLatin1String(col.campo)));
            grilla()->setColumnWidth(c, col.ancho);
        }
        sumarSeleccion();
    }

    bool teclaFuncion(int tecla, Qt::KeyboardModifiers modificadores) override
    {
        if (tecla == Qt::Key_B && (modificadores & Qt::ControlModifier)) {
            buscarPorNombre();
            return true;
        }
        switch (tecla) {
        case Qt::Key_F4:
            if (m_detalle->isVisible())
                detalle();
            return true;
        case Qt::Key_F5:
            refrescar();
            return true;
        case Qt::Key_F7:
            if (m_imprimir->isVisible() && m_imprimir->isEnabled())
                imprimir();
            return true;
        case Qt::Key_F10:
            if (seleccionarTodos()->isVisible())
                seleccionarTodos()->click();
            return true;
        default:
            return false;
        }
    }

    bool puedeAceptar() override
    {
        if (filas() == 0)
            return false;
        if (!m_modo.impagos)
            return true;
        QSet<int> empresas;
        const QVariantList elegidas = valoresElegidos(QStringLiteral("Id_Empresa"));
        for (const QVariant& v : elegidas)
            empresas.insert(v.toInt());
        if (empresas.size() != 1) {
            MsjError(QStringLiteral("Debe seleccionar solo una empresa."));
            return false;
        }
        return true;
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == grilla() && evento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                && (k->modifiers() & Qt::AltModifier)) {
                verComprobante();
                return true;
            }
        }
        return TqmkBrowser::eventFilter(objeto, evento);
    }

private:
    bool visible(const QString& campo) const
    {
        if (campo == QLatin1String("Id_Comprobante"))
            return m_idVisible;
        if (campo == QLatin1String("Id_Empresa"))
            return false;
        if (campo == QLatin1String("CantComp"))
            return m_modo.agrupado;
        if (campo == QLatin1String("SinBalancear"))
            return m_modo.sinBalancear;
        if (campo == QLatin1String("EstadoSTR"))
            return !m_modo.impagos;
        if (campo == QLatin1String("Vence") || campo == QLatin1String("DiasAlVenc"))
            return m_modo.impagos;
        if (campo == QLatin1String("Observaciones"))
            return m_conObservaciones;
        if (m_modo.agrupado
            && (campo == QLatin1String("Fecha") || campo == QLatin1String("TipoAbreviado")
                || campo == QLatin1String("NroComprobanteLegal") || campo == QLatin1String("Total")
                || campo == QLatin1String("Saldo")))
            return false;
        return true;
    }

    // Reads the same documents again, keeping the current one.
    void reconstruir()
    {
        const int id = idActual();
        buscar(0);
        irAId(id);
    }

    void refrescar() { reconstruir(); }

    void buscarPorNombre()
    {
        QString nombre = m_nombre;
        if (AbrirLineaConLargo(QStringLiteral("Nombre a buscar"), nombre, 120, false) != mrOk)
            return;
        m_nombre = nombre;
        buscar(0);
    }

    void verComprobante()
    {
        if (m_modo.agrupado || filas() == 0)
            return;
        if (!VerificaAccionSupervisada(QStringLiteral("ActCompEstado")))
            return;
        RegistroPantallas::Abrir(QStringLiteral("AbrirComprobantesABM"), idActual());
        reconstruir();
    }

    void detalle()
    {
        if (filas() == 0)
            return;
        TRComprobante c;
        if (LeerComprobante(idActual(), c))
            AbrirComprobanteDetalle(c);
    }

    void imprimir()
    {
        if (!GanchosComprobantesMuestra::imprimirComprobantes || filas() == 0)
            return;
        const int actual = filaActual();
        QStringList ids;
        for (int f = 0; f < filas(); ++f)
            ids << QString::number(registro(f).value(QStringLiteral("Id_Comprobante")).toLongLong());
        GanchosComprobantesMuestra::imprimirComprobantes(ids.join(u','));
        irAFila(actual);
    }

    void alClic(const QModelIndex& indice)
    {
        if (!m_conObservaciones || !indice.isValid())
            return;
        const int columna = consulta()->record().indexOf(QStringLiteral("Observaciones"));
        if (columna < 0 || indice.column() != columna)
            return;
        const QSqlRecord r = registroActual();
        QString texto = r.value(QStringLiteral("Observaciones")).toString().trimmed();
        const QString titulo = QStringLiteral("Observacion de ")
            + r.value(QStringLiteral("TipoAbreviado")).toString() + u' '
            + r.value(QStringLiteral("NroComprobanteLegal")).toString();
        if (AbrirLineaConLargo(titulo, texto, kLargoObservacionComprobante, false) != mrOk)
            return;
        if (SetObservacionComprobante(r.value(QStringLiteral("Id_Comprobante")).toInt(), texto))
            reconstruir();
    }

    void sumarSeleccion()
    {
        double saldo = 0;
        double total = 0;
        const QVariantList saldos = valoresElegidos(QStringLiteral("Saldo"));
        const QVariantList totales = valoresElegidos(QStringLiteral("Total"));
        for (const QVariant& v : saldos)
            saldo += v.toDouble();
        for (const QVariant& v : totales)
            total += v.toDouble();
        m_saldoSelecc->setText(TextoImporte(saldo));
        m_totalSelecc->setText(TextoImporte(total));
    }

    TModoMuestra m_modo;
    QString m_nombre;
    bool m_conObservaciones = false;
    bool m_idVisible = false;
    QPushButton* m_refrescar;
    QPushButton* m_detalle;
    QPushButton* m_imprimir;
    QLineEdit* m_saldoSelecc;
    QLineEdit* m_totalSelecc;
    QList<QWidget*> m_panelSeleccion;
};

QPointer<TqmkBrowser> g_abierto;

// Creates the browser for the mode; nullptr when one is already open.
TFrmComprobantesMuestra* Crear(const QString& titulo, const TModoMuestra& modo)
{
    if (TqmkBrowser::YaAbierto(g_abierto, kTitulo))
        return nullptr;
    auto* form = new TFrmComprobantesMuestra(PropietarioDialogo(), titulo.isEmpty() ? kTitulo : titulo, modo);
    g_abierto = form;
    return form;
}

// Shows the built browser; alCerrar(form, result) reads it before it is freed.
template <class F> int MostrarYCerrar(TFrmComprobantesMuestra* form, F&& alCerrar)
{
    QTimer::singleShot(0, form, [form] { form->alMostrarse(); });
    if (form->modo().impagos || (DtMod && DtMod->SucursalBool(QStringLiteral("UsaObservacionEnComprobantes"))))
        form->setWindowState(form->windowState() | Qt::WindowMaximized);
    return EjecutarYLiberar(form, [&](int resultado) { alCerrar(*form, resultado); });
}

// The same, reading it only on OK.
template <class F> int Mostrar(TFrmComprobantesMuestra* form, F&& alAceptar)
{
    return MostrarYCerrar(form, [&](TFrmComprobantesMuestra& f, int resultado) {
        if (resultado == mrOk)
            alAceptar(f);
    });
}

// The pick with dates asked first: a range without documents says so and asks again; Cancel of
// the dates ends with Cancel. Without dates an empty list says so and the browser shows empty.
template <class F> int ElegirConFechas(TFrmComprobantesMuestra* form, F&& alAceptar)
{
    QDate desde;
    QDate hasta;
    for (;;) {
        if (form->modo().buscaXFecha) {
            if (AbrirFechaDesdeHasta(QStringLiteral("Comprobantes entre Fechas"), desde, hasta) != mrOk) {
                delete form;
                return mrCancel;
            }
            form->nuevoRango(desde, hasta);
        }
        if (form->construir())
            break;
        MsjInfo(TextoSinComprobantes(form->modo().tipos, form->modo().estados, form->modo().seleccionUnica));
        if (!form->modo().buscaXFecha)
            break;
    }
    return Mostrar(form, std::forward<F>(alAceptar));
}

int SeleccionaXIds(const QString& titulo, QString& ids, bool sinBalancear)
{
    const QString lista = ListaIds(ids);
    if (lista.isEmpty())
        return 0;
    TModoMuestra modo;
    modo.multi = true;
    modo.sinBalancear = sinBalancear;
    modo.ids = lista;
    TFrmComprobantesMuestra* form = Crear(titulo, modo);
    if (!form)
        return 0;
    form->construir();
    return Mostrar(form, [&ids](TFrmComprobantesMuestra& f) { ids = f.idsElegidos(); });
}

} // namespace

int AbrirComprobantesMuestra(const QString& Titulo, bool BuscaXFecha, bool, TRComprobante& C,
    const SetOfEstadoComprobante& Estados, const SetOfTipoComprobante& Tipos, int IdEmpresa)
{
    TModoMuestra modo;
    modo.buscaXFecha = BuscaXFecha;
    modo.seleccionUnica = true;
    modo.idEmpresa = IdEmpresa;
    modo.tipos = Tipos;
    modo.estados = Estados;
    modo.idPreseleccion = C.IdComprobante;
    TFrmComprobantesMuestra* form = Crear(Titulo, modo);
    if (!form)
        return 0;
    return ElegirConFechas(form, [&C](TFrmComprobantesMuestra& f) { LeerComprobante(f.idActual(), C); });
}

int SeleccionaComprobantesXIds(const QString& Titulo, QString& Ids)
{
    return SeleccionaXIds(Titulo, Ids, false);
}

int SeleccionaComprobantesSinBalancear(const QString& Titulo, QString& Ids)
{
    return SeleccionaXIds(Titulo, Ids, true);
}

int MuestraComprobantesImpagos(
    const QString& Titulo, const SetOfTipoComprobante& Tipos, int& Fila, QString& Ids, TREmpresa& E)
{
    TModoMuestra modo;
    modo.impagos = true;
    modo.multi = true;
    modo.tipos = Tipos;
    modo.estados.incluir(kEstadoImpago);
    TFrmComprobantesMuestra* form = Crear(Titulo.isEmpty() ? kTituloImpagos : Titulo, modo);
    if (!form)
        return 0;
    form->construir();
    form->irAFila((Fila == 0 ? 1 : Fila) - 1);
    // The row is kept whatever the answer, so the caller comes back to where the user was.
    return MostrarYCerrar(form, [&](TFrmComprobantesMuestra& f, int resultado) {
        Fila = f.filaActual() + 1;
        if (resultado != mrOk)
            return;
        Ids = f.idsElegidos();
        LeerEmpresa(LeerEmpXId, f.valoresElegidos(QStringLiteral("Id_Empresa")).value(0), E);
    });
}

int MuestraComprobantesXIds(const QString& Titulo, const QString& Ids, TRComprobante& C)
{
    const QString lista = ListaIds(Ids);
    if (lista.isEmpty())
        return 0;
    TModoMuestra modo;
    modo.ids = lista;
    TFrmComprobantesMuestra* form = Crear(Titulo, modo);
    if (!form)
        return 0;
    form->construir();
    return Mostrar(form, [&C](TFrmComprobantesMuestra& f) { LeerComprobante(f.idActual(), C); });
}

int SeleccionaComprobantesLote(const QString& Titulo, bool BuscaXFecha, const SetOfTipoComprobante& Tipos,
    QString& Ids, const SetOfEstadoComprobante& Estados)
{
    TModoMuestra modo;
    modo.buscaXFecha = BuscaXFecha;
    modo.agrupado = true;
    modo.tipos = Tipos;
    modo.estados = Estados;
    TFrmComprobantesMuestra* form = Crear(Titulo, modo);
    if (!form)
        return 0;
    return ElegirConFechas(form, [&Ids](TFrmComprobantesMuestra& f) {
        const TModoMuestra& m = f.modo();
        GetIdsComprobantesEmpresa(f.registroActual().value(QStringLiteral("Id_Empresa")).toInt(), m.tipos,
            m.estados, m.desde, m.hasta, Ids);
    });
}
