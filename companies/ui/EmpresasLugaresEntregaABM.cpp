#include "EmpresasLugaresEntregaABM.h"

#include "DtMod.h"
#include "Empresas.h"
#include "EmpresasMuestra.h"
#include "LugaresEntrega.h"
#include "MarcaMapaSucursal.h"
#include "ProvinciasLocalidades.h"
#include "TAppMsg.h"
#include "TablaSimpleABM.h"
#include "TablasSimples.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkString.h"
#include "ui/qmkGoogleMaps.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QTableView>

namespace {

class TFrmEmpresasLugaresEntregaABM;
QPointer<TFrmEmpresasLugaresEntregaABM> g_abierto;

class TFrmEmpresasLugaresEntregaABM : public TFrmTablaSimpleABM {
public:
    TFrmEmpresasLugaresEntregaABM(bool ofreceSucursal, const TREmpresa& e)
        : TFrmTablaSimpleABM(CreaModeloLugaresEntrega(nullptr, e.IdEmpresa), QStringLiteral("Id_EmpLugEntrega"), true,
            [this] { return IdUltimaAltaTablaSimple(modelo()); })
        , m_e(e)
        , m_ofreceSucursal(ofreceSucursal)
    {
        setObjectName(QStringLiteral("FrmEmpresasLugaresEntregaABM"));
        setWindowTitle(LeerIniSI(SeccionIni(), QStringLiteral("EsKelbrin")) ? QStringLiteral("Seleccione Centro de Costo")
                                                                           : QStringLiteral("Seleccione Lugar de entrega"));
        for (const TRProvinciaFija& p : ProvinciasFijas()) {
            auto* item = new QStandardItem(p.Provincia);
            item->setData(int(p.IdProvincia), Qt::UserRole);
            m_provincias.appendRow({ new QStandardItem(QString::number(p.IdProvincia)), item });
        }
        AbrirTransportesLugaresEntrega(&m_transportes);

        setColumnasPanel(2);
        m_codigo = agregarCampo(QStringLiteral("Código - Descripción"), QStringLiteral("Codigo"), 10);
        m_descripcion = agregarCampo(QString(), QStringLiteral("Descripcion"), 60);
        m_direccion = agregarCampo(QStringLiteral("Dirección"), QStringLiteral("Direccion"), 60);
        saltarFilaPanel();
        agregarCampo(QStringLiteral("Entre calles"), QStringLiteral("CalleEntre1"), 60);
        agregarCampo(QString(), QStringLiteral("CalleEntre2"), 60);
        agregarCampo(QStringLiteral("Barrio"), QStringLiteral("Barrio"), 60);
        agregarCampo(QStringLiteral("Manzana"), QStringLiteral("Manzana"), 60);
        agregarCampo(QStringLiteral("Torre"), QStringLiteral("Torre"), 60);
        agregarCampo(QStringLiteral("Piso"), QStringLiteral("Piso"), 20);
        agregarCampo(QStringLiteral("UF"), QStringLiteral("UF"), 60);
        saltarFilaPanel();
        m_provincia = agregarCombo(QStringLiteral("Provincia"), QStringLiteral("CodigoProvincia"), &m_provincias, 0, 1);
        m_provincia->setObjectName(QStringLiteral("CmbProvincia"));
        m_txtProvincia = agregarCampo(QString(), QStringLiteral("Provincia"), 20);
        m_localidad = new QComboBox(this);
        m_localidad->setObjectName(QStringLiteral("CmbLocalidad"));
        m_txtLocalidad = agregarCampo(QStringLiteral("Localidad"), QStringLiteral("Localidad"), 60);
        m_txtLocalidad->setObjectName(QStringLiteral("EdtLocalidad"));
        // The look-up of the province's localities sits beside the editable name.
        int fila = 0, columna = 0, filas = 0, columnas = 0;
        gridPanel()->getItemPosition(gridPanel()->indexOf(m_txtLocalidad), &fila, &columna, &filas, &columnas);
        gridPanel()->addWidget(m_localidad, fila, columna + 2);
        saltarFilaPanel();
        m_codPostal = agregarCampo(QStringLiteral("Cód.Postal"), QStringLiteral("CodPostal"), 10);
        agregarCampo(QStringLiteral("Expreso"), QStringLiteral("Expreso"), 80);
        auto* transporte = agregarCombo(QStringLiteral("Transporte"), QStringLiteral("Id_Transporte"), &m_transportes, 0, 1);
        transporte->setObjectName(QStringLiteral("CmbTransporte"));
        auto* buscaTransp = new QPushButton(QStringLiteral("..."), this);
        buscaTransp->setObjectName(QStringLiteral("BtnBuscaTransporte"));
        buscaTransp->setMaximumWidth(30);
        buscaTransp->setAutoDefault(false);
        connect(buscaTransp, &QPushButton::clicked, this, [this] { buscarTransporte(); });
        agregarBotonEdicion(buscaTransp);
        agregarCampo(QStringLiteral("Teléfonos"), QStringLiteral("Telefonos"), 20);
        agregarCampo(QStringLiteral("Horario"), QStringLiteral("Horario"), 20);
        agregarCampo(QStringLiteral("Contacto"), QStringLiteral("Contacto"), 40);
        agregarCampo(QStringLiteral("Observación"), QStringLiteral("Observaciones"), 200);

        mostrarColumna(QStringLiteral("Codigo"), QStringLiteral("Codigo"), 70);
        mostrarColumna(QStringLiteral("Descripcion"), QStringLiteral("Lugar de entrega"), 160);
        mostrarColumna(QStringLiteral("Direccion"), QStringLiteral("Dirección de Entrega"), 200);
        mostrarColumna(QStringLiteral("Localidad"), QStringLiteral("Localidad"), 130);
        mostrarColumna(QStringLiteral("Provincia"), QStringLiteral("Provincia"), 120);
        // The columns in the order a user reads a place: code, name, street, locality, province.
        const QStringList orden = { QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("Direccion"),
            QStringLiteral("Localidad"), QStringLiteral("Provincia") };
        for (int i = 0; i < orden.size(); ++i) {
            QHeaderView* cabecera = grilla()->horizontalHeader();
            cabecera->moveSection(cabecera->visualIndex(modelo()->fieldIndex(orden[i])), i);
        }

        auto* mapa = new QPushButton(QStringLiteral("&Ver en G&oogleMap"), this);
        mapa->setObjectName(QStringLiteral("BtnVerMapa"));
        mapa->setAutoDefault(false);
        mapa->setEnabled(false);
        connect(mapa, &QPushButton::clicked, this, [this] { verEnMapa(); });
        m_mapa = mapa;
        agregarBotonEdicion(mapa);
        m_sucursal = new QPushButton(QStringLiteral("Retira / Brinda en Sucursal [F4]"), this);
        m_sucursal->setObjectName(QStringLiteral("BtnRetiraEnSucursal"));
        m_sucursal->setAutoDefault(false);
        m_sucursal->setVisible(ofreceSucursal);
        connect(m_sucursal, &QPushButton::clicked, this, [this] { retiraEnSucursal(); });
        agregarDebajo(m_sucursal);

        connect(m_provincia, &QComboBox::activated, this, [this] {
            setValorCampo(QStringLiteral("Provincia"), m_provincia->currentText());
            m_txtProvincia->setText(m_provincia->currentText());
            localidades(m_provincia->clave().toInt());
            m_localidad->setFocus();
        });
        connect(m_localidad, &QComboBox::activated, this, [this](int i) {
            const QStringList v = m_localidad->itemData(i).toStringList();
            if (v.size() != 2)
                return;
            setValorCampo(QStringLiteral("Localidad"), v[0]);
            setValorCampo(QStringLiteral("CodPostal"), v[1]);
            m_txtLocalidad->setText(v[0]);
            m_codPostal->setText(v[1]);
        });
        for (QLineEdit* e : findChildren<QLineEdit*>())
            e->installEventFilter(this);
        if (DtMod)
            AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
        resize(860, 560);
        alCambiarFila(filaModelo());
    }

    const TRLugarEntrega& sucursal() const { return m_lugarSucursal; }

protected:
    bool puedeGrabar(bool) override { return direccionCargada(QStringLiteral("Debe asignar una Direccion")); }
    bool puedeAceptar(bool) override { return direccionCargada(QStringLiteral("Debe asignar una Dirección")); }
    void prepararGrabacion(int fila) override { PreparaLugarEntregaParaGrabar(modelo(), fila); }
    QString preguntaEliminar() const override
    {
        return QStringLiteral("Seguro de eliminar lugar de entrega : ")
            + modelo()->record(filaModelo()).value(QStringLiteral("Descripcion")).toString();
    }
    void alAgregarFila(int fila) override
    {
        // A new place starts in Capital Federal, its name matching its code.
        InicFilaLugarEntrega(modelo(), fila, m_e.IdEmpresa, kProvinciaCapitalFederal);
        localidades(kProvinciaCapitalFederal);
    }
    void alCambiarFila(int fila) override
    {
        const int prov = fila < 0 ? 0 : modelo()->record(fila).value(QStringLiteral("CodigoProvincia")).toInt();
        localidades(prov);
        if (m_mapa)
            m_mapa->setEnabled(fila >= 0);
    }
    void alHabilitarEdicion(bool habilitada) override
    {
        const bool conLocalidad = m_provincia->clave().toInt() != kProvinciaCapitalFederal;
        m_localidad->setEnabled(habilitada && conLocalidad);
        m_txtLocalidad->setEnabled(habilitada && conLocalidad);
    }
    QWidget* focoNuevo() const override { return m_descripcion; }
    QWidget* focoEdita() const override { return m_descripcion; }
    bool descartarNuevaRechazada() const override { return false; }

    bool eventFilter(QObject* o, QEvent* ev) override
    {
        // The names get their first letter in upper case as they are left.
        if (ev->type() == QEvent::FocusOut && editando()) {
            if (auto* e = qobject_cast<QLineEdit*>(o); e && e->isEnabled() && !e->text().isEmpty()) {
                const QString t = PrimeraMayuscula(e->text());
                if (t != e->text() && e != m_codPostal)
                    e->setText(t);
            }
        }
        return TFrmTablaSimpleABM::eventFilter(o, ev);
    }
    void keyPressEvent(QKeyEvent* ev) override
    {
        if (ev->key() == Qt::Key_F4) {
            if (m_ofreceSucursal)
                retiraEnSucursal();
            return;
        }
        TFrmTablaSimpleABM::keyPressEvent(ev);
    }

private:
    bool direccionCargada(const QString& mensaje)
    {
        if (!valorCampo(QStringLiteral("Direccion")).toString().trimmed().isEmpty())
            return true;
        MsjError(mensaje);
        m_direccion->setFocus();
        return false;
    }
    // Capital Federal's places carry no locality of their own.
    void localidades(int idProvincia)
    {
        m_localidad->clear();
        for (const TRLocalidadFija& l : LocalidadesFijas(idProvincia))
            m_localidad->addItem(l.Localidad + QStringLiteral(" (") + l.CodPostal + u')',
                QStringList { l.Localidad, l.CodPostal });
        m_localidad->setCurrentIndex(-1);
        const bool conLocalidad = idProvincia != kProvinciaCapitalFederal;
        m_localidad->setEnabled(editando() && conLocalidad);
        m_txtLocalidad->setEnabled(editando() && conLocalidad);
        m_localidad->setProperty("habilitable", conLocalidad);
    }
    void buscarTransporte()
    {
        if (!editando())
            return;
        TREmpresa t;
        if (AbrirEmpresasMuestra(QStringLiteral("Seleccione un transporte"), EmpOrdXCodigo, false, t,
                SetOfClasesEmpresas { 'R' })
            != mrOk)
            return;
        setValorCampo(QStringLiteral("Id_Transporte"), t.IdEmpresa);
        setValorCampo(QStringLiteral("Cod_Transporte"), t.Codigo);
    }
    // The branch as the start mark and this place as the one further mark.
    void verEnMapa()
    {
        const int fila = filaModelo();
        if (fila < 0)
            return;
        const QSqlRecord r = modelo()->record(fila);
        TRGoogleMapsMark inicial;
        TARGoogleMapsMarks marcas;
        LimpiarGoogleMapsMarks(inicial, marcas);
        MarcaSucursalActiva(inicial, true);
        TRGoogleMapsMark lugar;
        lugar.Titulo = (m_e.Nombre + QStringLiteral(" (") + m_e.Codigo + u')').left(120);
        lugar.Direccion = r.value(QStringLiteral("Direccion")).toString().left(120);
        lugar.Localidad = r.value(QStringLiteral("Localidad")).toString().left(60);
        lugar.Provincia = r.value(QStringLiteral("Provincia")).toString().left(60);
        lugar.Pais = QStringLiteral("Argentina");
        marcas << lugar;
        AbrirQmkGoogleMaps(lugar.Direccion, inicial, marcas);
    }
    void retiraEnSucursal()
    {
        LugarEntregaDeSucursal(m_lugarSucursal);
        done(kResultadoRetiraEnSucursal);
    }

    TREmpresa m_e;
    bool m_ofreceSucursal;
    TRLugarEntrega m_lugarSucursal;
    QStandardItemModel m_provincias;
    QSqlQueryModel m_transportes;
    QLineEdit *m_codigo, *m_descripcion, *m_direccion, *m_txtProvincia, *m_txtLocalidad, *m_codPostal;
    TComboClave* m_provincia;
    QComboBox* m_localidad;
    QPushButton* m_sucursal;
    QPushButton* m_mapa = nullptr;
};

} // namespace

int AbrirEmpresasLugaresEntregaABM(bool OfreceSucursal, const TREmpresa& E, TRLugarEntrega& Lugar)
{
    if (E.IdEmpresa == 0) {
        LugarEntregaDeSucursal(Lugar);
        return kResultadoRetiraEnSucursal;
    }
    if (g_abierto)
        return mrCancel;
    GuardaEnterComoTab enterComoTab(true);
    AseguraLugarEntregaFiscal(E.IdEmpresa);
    TFrmEmpresasLugaresEntregaABM form(OfreceSucursal, E);
    g_abierto = &form;
    form.ubicar(Lugar.IdEmpLugEntrega);
    const int r = form.exec();
    if (r == kResultadoRetiraEnSucursal) {
        Lugar = form.sucursal();
        return r;
    }
    if (r != QDialog::Accepted)
        return mrCancel;
    TRLugarEntrega elegido;
    if (LeerLugarEntrega(int(form.idActual()), elegido))
        Lugar = elegido;
    return mrOk;
}
