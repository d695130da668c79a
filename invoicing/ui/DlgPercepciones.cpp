#include "DlgPercepciones.h"

#include "DatosEntidades.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DialogosComprobantes.h"
#include "TAppMsg.h"
#include "VerificadorCompras.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr quint8 kIngresosBrutos = 2;
constexpr double kImporteMaximo = 1e12;

class TFrmDlgOtroTributo : public DialogoBase {
public:
    TFrmDlgOtroTributo(bool percepcion, const TROtrosTributos& t)
        : DialogoBase(PropietarioDialogo(), false)
        , m_percepcion(percepcion)
        , m_fila(t)
    {
        setWindowTitle(percepcion ? QStringLiteral("Seleccione la Percepción")
                                  : QStringLiteral("Seleccione el Concepto No Gravado"));
        m_tipos = ListaTiposTributos(percepcion);
        auto* f = new QFormLayout;
        cbTributo = new QComboBox(this);
        cbTributo->setObjectName(QStringLiteral("cbTributo"));
        for (const TRTipoTributo& tipo : m_tipos)
            cbTributo->addItem(tipo.Descripcion, int(tipo.IdTipoTributo));
        f->addRow(QStringLiteral("Tributo :"), cbTributo);
        if (percepcion) {
            cbProvincia = new QComboBox(this);
            cbProvincia->setObjectName(QStringLiteral("cbProvincia"));
            for (const TRItemLista& p : ListaProvinciasEntidad())
                cbProvincia->addItem(p.Nombre, int(p.Codigo));
            f->addRow(QStringLiteral("Provincia :"), cbProvincia);
        }
        edPorc = importe("edPorc", 100);
        f->addRow(QStringLiteral("Porc. % :"), edPorc);
        edConcepto = new QLineEdit(this);
        edConcepto->setObjectName(QStringLiteral("edConcepto"));
        edConcepto->setMaxLength(50);
        f->addRow(QStringLiteral("Concepto :"), edConcepto);
        edBaseImp = importe("edBaseImp", kImporteMaximo);
        if (percepcion)
            f->addRow(QStringLiteral("Base Imponible :"), edBaseImp);
        else
            edBaseImp->hide();
        edImporte = importe("edImporte", kImporteMaximo);
        f->addRow(QStringLiteral("Importe :"), edImporte);
        m_form = f;
        m_cuerpo->addLayout(f);
        m_cuerpo->addLayout(m_filaBotones);
        AplicarSkinEntidad(this);
        SetDecimalesForm(this, GetDecimalesImporte());

        // A record with a tax type is shown as it stands; a new one only brings its base.
        if (t.IdTributo != 0) {
            cbTributo->setCurrentIndex(cbTributo->findData(int(t.IdTributo)));
            if (cbProvincia)
                cbProvincia->setCurrentIndex(cbProvincia->findData(int(t.IdProv)));
            edPorc->setValue(t.Porc);
            edConcepto->setText(t.Concepto.left(50));
            edImporte->setValue(t.Importe);
        } else {
            m_fila = TROtrosTributos {};
            m_fila.BaseImp = t.BaseImp;
            cbTributo->setCurrentIndex(-1);
            if (cbProvincia)
                cbProvincia->setCurrentIndex(-1);
        }
        edBaseImp->setValue(m_fila.BaseImp);
        mostrarProvincia();

        connect(cbTributo, &QComboBox::activated, this, [this] { tributoElegido(); });
        if (cbProvincia)
            connect(cbProvincia, &QComboBox::activated, this, [this] { provinciaElegida(); });
        connect(edPorc, &QDoubleSpinBox::editingFinished, this,
            [this] { edImporte->setValue(edBaseImp->value() * edPorc->value() / 100); });
        cbTributo->setFocus();
        setMinimumWidth(420);
    }

    // The row as the record receives it.
    void volcar(TROtrosTributos& t) const
    {
        const TRTipoTributo tipo = tributo();
        t.IdTipoAnticipoTributo = 1;
        t.IdTributo = tipo.IdTipoTributo;
        t.IdGrupoAFIP = m_percepcion ? tipo.IdGrupoAFIP : m_fila.IdGrupoAFIP;
        t.IdAgentePercRet = m_fila.IdAgentePercRet;
        t.IdProv = provinciaVisible() && cbProvincia->currentIndex() >= 0
            ? quint8(cbProvincia->currentData().toUInt())
            : (m_percepcion ? 0 : m_fila.IdProv);
        t.Concepto = edConcepto->text().left(50);
        t.Porc = edPorc->value();
        t.BaseImp = edBaseImp->value();
        t.Importe = edImporte->value();
    }

    QComboBox* cbTributo;
    QComboBox* cbProvincia = nullptr;
    QDoubleSpinBox* edPorc;
    QLineEdit* edConcepto;
    QDoubleSpinBox* edBaseImp;
    QDoubleSpinBox* edImporte;

protected:
    bool validar() override
    {
        if (cbTributo->currentIndex() >= 0)
            return true;
        cbTributo->setFocus();
        return false;
    }

private:
    QDoubleSpinBox* importe(const char* nombre, double maximo)
    {
        auto* e = new QDoubleSpinBox(this);
        e->setObjectName(QLatin1String(nombre));
        e->setRange(-kImporteMaximo, maximo);
        e->setButtonSymbols(QAbstractSpinBox::NoButtons);
        e->setAlignment(Qt::AlignRight);
        return e;
    }

    TRTipoTributo tributo() const
    {
        const int i = cbTributo->currentIndex();
        return i >= 0 && i < m_tipos.size() ? m_tipos.at(i) : TRTipoTributo {};
    }

    bool provinciaVisible() const { return cbProvincia && tributo().IdTipoTributo == kIngresosBrutos; }

    void mostrarProvincia()
    {
        if (cbProvincia)
            m_form->setRowVisible(cbProvincia, provinciaVisible());
    }

    void tributoElegido()
    {
        const TRTipoTributo tipo = tributo();
        if (!m_percepcion)
            edConcepto->setText(tipo.Descripcion.left(50));
        else if (tipo.IdTipoTributo != kIngresosBrutos)
            edConcepto->setText((QStringLiteral("Perc. ") + tipo.Descripcion).left(50));
        mostrarProvincia();
    }

    void provinciaElegida()
    {
        const TRTipoTributo tipo = tributo();
        QString concepto = tipo.Descripcion;
        if (tipo.IdTipoTributo == kIngresosBrutos)
            concepto += u' ' + cbProvincia->currentText();
        edConcepto->setText(concepto.left(50));
    }

    bool m_percepcion;
    TROtrosTributos m_fila;
    QList<TRTipoTributo> m_tipos;
    QFormLayout* m_form = nullptr;
};

int abrir(bool percepcion, const QString& titulo, TROtrosTributos& t)
{
    auto* f = new TFrmDlgOtroTributo(percepcion, t);
    if (!titulo.isEmpty())
        f->setWindowTitle(titulo);
    return EjecutarYLiberar(f, [&](int resultado) {
        if (resultado == mrOk)
            f->volcar(t);
    });
}

} // namespace

int AbrirDlgPercepciones(const QString& titulo, TROtrosTributos& t)
{
    return abrir(true, titulo, t);
}

int AbrirDlgConceptosNoGravados(const QString& titulo, TROtrosTributos& t)
{
    return abrir(false, titulo, t);
}
