#include "DlgDireccion.h"

#include "DatosEntidades.h"
#include "DlgComun.h"
#include "qmkAppMessage.h"
#include "qmkString.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>

namespace {

// Capital Federal: the province the dialog opens on; its localities are not listed.
constexpr int kProvinciaCapital = 1;
// Argentina in the tax agency's country list.
constexpr int kPaisArgentina = 200;

void llenar(QComboBox* combo, const QList<TRItemLista>& items)
{
    combo->clear();
    for (const TRItemLista& i : items)
        combo->addItem(i.Nombre, i.Codigo);
}

class TFrmDlgDireccion : public DialogoBase {
public:
    explicit TFrmDlgDireccion(const QString& titulo)
        : DialogoBase(PropietarioDialogo(), false)
    {
        setObjectName(QStringLiteral("FrmDlgDireccion"));
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("Ingrese Dirección") : titulo);
        EdtCalle = new QLineEdit(this);
        EdtCalle->setObjectName(QStringLiteral("EdtCalle"));
        EdtCalle->setMaxLength(120);
        EdtAltura = new QLineEdit(this);
        EdtAltura->setObjectName(QStringLiteral("EdtAltura"));
        EdtAltura->setMaxLength(20);
        CmbProvincia = new QComboBox(this);
        CmbProvincia->setObjectName(QStringLiteral("CmbProvincia"));
        // Localities the server's list lacks can be typed.
        CmbLocalidad = new QComboBox(this);
        CmbLocalidad->setObjectName(QStringLiteral("CmbLocalidad"));
        CmbLocalidad->setEditable(true);
        CmbLocalidad->setInsertPolicy(QComboBox::NoInsert);
        CmbLocalidad->lineEdit()->setMaxLength(60);
        CmbPais = new QComboBox(this);
        CmbPais->setObjectName(QStringLiteral("CmbPais"));
        for (QComboBox* c : { CmbProvincia, CmbLocalidad, CmbPais })
            c->setMinimumWidth(260);

        auto* campos = new QFormLayout;
        campos->addRow(QStringLiteral("Calle :"), EdtCalle);
        campos->addRow(QStringLiteral("Altura :"), EdtAltura);
        campos->addRow(QStringLiteral("Provincia :"), CmbProvincia);
        campos->addRow(QStringLiteral("Localidad :"), CmbLocalidad);
        campos->addRow(QStringLiteral("Pais :"), CmbPais);
        m_cuerpo->addLayout(campos);
        m_cuerpo->addLayout(m_filaBotones);

        llenar(CmbProvincia, ListaProvinciasEntidad());
        CmbProvincia->setCurrentIndex(CmbProvincia->findData(kProvinciaCapital));
        localidades();
        llenar(CmbPais, ListaPaisesAfip());
        CmbPais->setCurrentIndex(CmbPais->findData(kPaisArgentina));

        connect(CmbProvincia, &QComboBox::activated, this, [this] { localidades(); });
        EdtCalle->installEventFilter(this);
        EdtCalle->setFocus();
    }

    QLineEdit* EdtCalle;
    QLineEdit* EdtAltura;
    QComboBox* CmbProvincia;
    QComboBox* CmbLocalidad;
    QComboBox* CmbPais;

protected:
    bool validar() override
    {
        if (EdtCalle->text().trimmed().isEmpty()) {
            MsjInfo(QStringLiteral("Debe especificar una dirección."));
            EdtCalle->setFocus();
            return false;
        }
        if (EdtAltura->text().trimmed().isEmpty()) {
            MsjInfo(QStringLiteral("Debe una altura para dirección."));
            EdtAltura->setFocus();
            return false;
        }
        return true;
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == EdtCalle && e->type() == QEvent::FocusOut)
            EdtCalle->setText(PrimeraMayuscula(EdtCalle->text()));
        return DialogoBase::eventFilter(o, e);
    }

private:
    void localidades()
    {
        const int provincia = CmbProvincia->currentData().toInt();
        CmbLocalidad->clear();
        if (CmbProvincia->currentIndex() >= 0 && provincia != kProvinciaCapital)
            llenar(CmbLocalidad, ListaLocalidadesProvincia(provincia));
        CmbLocalidad->setCurrentIndex(CmbLocalidad->count() > 0 ? 0 : -1);
    }
};

} // namespace

int AbrirDlgDireccion(const QString& titulo, QString& calle, QString& numero, QString& pais, QString& localidad,
    QString& provincia)
{
    const GuardaEnterComoTab enterComoTab(true);
    auto* f = new TFrmDlgDireccion(titulo);
    return EjecutarYLiberar(f, [&](int resultado) {
        if (resultado != mrOk)
            return;
        calle = f->EdtCalle->text();
        numero = f->EdtAltura->text();
        pais = f->CmbPais->currentText();
        localidad = f->CmbLocalidad->currentText();
        provincia = f->CmbProvincia->currentText();
    });
}
