#include "ImpFiscEstado.h"

#include "DlgComun.h"
#include "qmkAppMessage.h"
#include "qmkFiscal.h"
#include "qmkMensajes.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace {

QString nombreModelo(int modelo)
{
    switch (modelo) {
    case 8: return QStringLiteral("Hasar 320");
    case 13: return QStringLiteral("Hasar 321");
    case 19: return QStringLiteral("Hasar 330");
    case 32: return QStringLiteral("Hasar P441");
    case 35: return QStringLiteral("Hasar 1120");
    case 100: return QStringLiteral("Epson Lx-300");
    default: return QString();
    }
}

QString condicionIva(const QString& condIva)
{
    switch (condIva.isEmpty() ? char16_t(0) : condIva.at(0).unicode()) {
    case u'E': return QStringLiteral("Exento");
    case u'I': return QStringLiteral("Resp. Inscripto");
    case u'M': return QStringLiteral("Monotributo");
    default: return QString();
    }
}

class TFrmImpFiscEstado final : public DialogoBase {
public:
    TFrmImpFiscEstado()
        : DialogoBase(PropietarioDialogo(), false, QStringLiteral("&Aceptar"))
    {
        setObjectName(QStringLiteral("FrmImpFiscEstado"));
        setWindowTitle(QStringLiteral("Estado Controlador Fiscal"));
        botonCancelar()->hide();

        auto* controlador = new QGroupBox(QStringLiteral("Controlador Fiscal"));
        auto* fc = new QFormLayout(controlador);
        m_modelo = campo("cxTextEdtImpFiscalMarcaModelo");
        m_id = campo("cxTextEdtID");
        fc->addRow(QStringLiteral("Marca / Modelo"), m_modelo);
        fc->addRow(QStringLiteral("Id"), m_id);

        auto* inic = new QGroupBox(QStringLiteral("Datos Inicialización"));
        auto* fi = new QFormLayout(inic);
        m_razon = campo("cxTextEdtRazonSocial");
        m_cuit = campo("cxMaskEdtCUIT", QStringLiteral("00-00000000-0"));
        m_fInic = campo("cxMaskEdtFInicFisc", QStringLiteral("99/99/0000"));
        m_ptoVta = campo("cxMaskEdtPtoVta", QStringLiteral("0000"));
        m_fInicAct = campo("cxMaskEdtFinicAct");
        m_ingBrutos = campo("cxMaskEdtCodIngBrut", QStringLiteral("000-000000-0"));
        m_condIva = campo("cxTextEdtCondIva");
        m_idFiscal = campo("cxTextEdtIdFiscal");
        fi->addRow(QStringLiteral("Razón Social"), m_razon);
        fi->addRow(QStringLiteral("Nro C.U.I.T"), m_cuit);
        fi->addRow(QStringLiteral("Fecha Inicialización"), m_fInic);
        fi->addRow(QStringLiteral("Punto de Venta"), m_ptoVta);
        fi->addRow(QStringLiteral("Inicio Actividades"), m_fInicAct);
        fi->addRow(QStringLiteral("Cod Ing.Brutos"), m_ingBrutos);
        fi->addRow(QStringLiteral("Condicion de I.V.A"), m_condIva);
        fi->addRow(QStringLiteral("Id Controlador"), m_idFiscal);

        auto* estado = new QGroupBox(QStringLiteral("Estado Controlador Fiscal"));
        auto* fe = new QFormLayout(estado);
        m_stImpresor = campo("cxMaskEdtStatusImpresor");
        m_stControlador = campo("cxMaskEdtStatusControlador");
        m_stAuxiliar = campo("cxMaskEdtStatusAuxiliar");
        m_stDocumento = campo("cxMaskEdtStatusDocumento");
        m_ultDocBC = campo("cxMaskEdtNroUltDocBC");
        m_ultDocA = campo("cxMaskEdtNroUltDocA");
        m_ultNCBC = campo("cxMaskEdtNroUltNCBC");
        m_ultNCA = campo("cxMaskEdtNroUltNCA");
        m_ultRemito = campo("cxMaskEdtlNroUltRemito");
        fe->addRow(QStringLiteral("Status de la Impresora"), m_stImpresor);
        fe->addRow(QStringLiteral("Status del controlador"), m_stControlador);
        fe->addRow(QStringLiteral("Status auxiliar"), m_stAuxiliar);
        fe->addRow(QStringLiteral("Status documento"), m_stDocumento);
        fe->addRow(QStringLiteral("Nro último documento B/C emitido"), m_ultDocBC);
        fe->addRow(QStringLiteral("Nro último documento A emitido"), m_ultDocA);
        fe->addRow(QStringLiteral("Nro última nota de crédito B/C emitida"), m_ultNCBC);
        fe->addRow(QStringLiteral("Nro último nota de crédito A emitida"), m_ultNCA);
        fe->addRow(QStringLiteral("Nro último remito emitido"), m_ultRemito);
        m_detImpresor = etiqueta("JvLblStatusImpresorStr", QStringLiteral("Detalle Status de la Impresora"));
        m_detControlador = etiqueta("JvLblStatusControladorStr", QStringLiteral("Detalle Status del controlador"));
        fe->addRow(m_detImpresor);
        fe->addRow(m_detControlador);

        auto* grid = new QGridLayout;
        grid->addWidget(controlador, 0, 0);
        grid->addWidget(inic, 1, 0);
        grid->addWidget(estado, 0, 1, 2, 1);
        m_cuerpo->addLayout(grid);
        m_cuerpo->addLayout(m_filaBotones);
    }

    void cargar(TZtFisc& z)
    {
        m_modelo->setText(nombreModelo(z.ImpModelo));
        if (z.ImpFiscal != TImpresoraFiscal::TIFHasar || !QList<int> { 8, 13, 19, 35 }.contains(z.ImpModelo))
            return;
        THASAR& h = z.HasarOcx;
        h.PedidoDeStatus();
        z.DebugRespuesta(true);
        m_stImpresor->setText(h.Get_Respuesta(1));
        m_stControlador->setText(h.Get_Respuesta(2));
        m_stAuxiliar->setText(h.Get_Respuesta(4));
        m_stDocumento->setText(h.Get_Respuesta(6));
        m_ultDocBC->setText(h.Get_Respuesta(3));
        m_ultDocA->setText(h.Get_Respuesta(5));
        m_ultNCBC->setText(h.Get_Respuesta(7));
        m_ultNCA->setText(h.Get_Respuesta(8));
        m_ultRemito->setText(h.Get_Respuesta(9));
        m_detImpresor->clear();
        m_detControlador->clear();

        TRDatosInicFiscal d;
        z.GetDatosInicializacion(d);
        z.DebugRespuesta(true);
        m_razon->setText(d.RazonSocial);
        m_cuit->setText(d.NroCuit);
        m_fInic->setText(d.FechaInic.toString(QStringLiteral("dd/MM/yyyy")));
        m_condIva->setText(condicionIva(d.CondIva));
        m_id->setText(d.NroSerieImp);
        m_idFiscal->setText(d.NroSerieImp);
        m_ptoVta->setText(d.NroPtoVta);
        m_fInicAct->setText(d.FechaInicAct.toString(QStringLiteral("dd/MM/yyyy")));
        m_ingBrutos->setText(d.CodIBrutos);
    }

private:
    QLineEdit* campo(const char* nombre, const QString& mascara = QString())
    {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(nombre));
        e->setReadOnly(true);
        if (!mascara.isEmpty())
            e->setInputMask(mascara);
        e->setMinimumWidth(160);
        return e;
    }

    QLabel* etiqueta(const char* nombre, const QString& texto)
    {
        auto* l = new QLabel(texto);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setWordWrap(true);
        return l;
    }

    QLineEdit* m_modelo;
    QLineEdit* m_id;
    QLineEdit* m_razon;
    QLineEdit* m_cuit;
    QLineEdit* m_fInic;
    QLineEdit* m_ptoVta;
    QLineEdit* m_fInicAct;
    QLineEdit* m_ingBrutos;
    QLineEdit* m_condIva;
    QLineEdit* m_idFiscal;
    QLineEdit* m_stImpresor;
    QLineEdit* m_stControlador;
    QLineEdit* m_stAuxiliar;
    QLineEdit* m_stDocumento;
    QLineEdit* m_ultDocBC;
    QLineEdit* m_ultDocA;
    QLineEdit* m_ultNCBC;
    QLineEdit* m_ultNCA;
    QLineEdit* m_ultRemito;
    QLabel* m_detImpresor;
    QLabel* m_detControlador;
};

} // namespace

void AbrirImpFiscEstado(quint16 Id_PtoVta)
{
    GuardaEnterComoTab enter(true);
    std::unique_ptr<TFrmImpFiscEstado> frm(new TFrmImpFiscEstado);
    if (!IniciarControladorFiscal(Id_PtoVta)) {
        MsjError(QStringLiteral("No se pudo Inicializar el Controlador Fiscal."));
        return;
    }
    frm->cargar(*ZtFisc());
    EjecutarYLiberar(frm.release(), [](int) {});
}
