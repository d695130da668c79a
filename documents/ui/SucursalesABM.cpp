#include "SucursalesABM.h"

#include "DatosEntidades.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModSucursales.h"
#include "ImpresoraPuesto.h"
#include "RegistroEntidad.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"
#include "qmkGraphics.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLineEdit* nuevoEdit(const char* nombre, int largo)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(nombre));
    e->setMaxLength(largo);
    return e;
}

QPushButton* nuevoBoton(const char* nombre, const QString& texto)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    return b;
}

class TFrmSucursalesABM final : public DialogoBase {
public:
    TFrmSucursalesABM(qint64 idEntidad, int idSucursal)
        : DialogoBase(PropietarioDialogo(), false)
        , m_idEntidad(idEntidad)
    {
        setObjectName(QStringLiteral("FrmSucursalesABM"));
        setWindowTitle(QStringLiteral("Datos Titulos de Sucursales"));
        construir();
        m_ids = ListaIdsSucursalesABM(idEntidad);
        if (m_ids.isEmpty()) {
            nueva();
            if (m_ids.isEmpty())
                modoEdicion(false);
            return;
        }
        const int i = idSucursal == 0 ? 0 : int(m_ids.indexOf(idSucursal));
        irA(i < 0 ? 0 : i);
    }

    int idSucursal() const { return m_r.IdSucursal; }

protected:
    bool validar() override
    {
        if (m_editando) {
            TRSucursalABM editada = m_r;
            leerControles(editada);
            if (!mismos(editada, m_r)) {
                if (!GrabarSucursalABM(editada))
                    return false;
                m_r = editada;
            }
        }
        if (m_r.IdSucursal > 0)
            RegCreaClaveSucursal(m_r.IdSucursal, m_idEntidad);
        return true;
    }

private:
    void construir()
    {
        TREntidadABM entidad;
        LeerEntidadABM(m_idEntidad, entidad);
        auto* nombre = new QLabel(entidad.RazonSocial);
        nombre->setObjectName(QStringLiteral("LblRazonSocial"));
        QFont f = nombre->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        nombre->setFont(f);
        auto* cuit = new QLabel(entidad.NroCUIT);
        cuit->setObjectName(QStringLiteral("LblNroCUIT"));
        auto* logo = new QLabel;
        logo->setObjectName(QStringLiteral("ImgLogo"));
        QImage imagen;
        try {
            BlobAImagen(entidad.Logo, imagen);
        } catch (const ErrorImagen&) {
            // A damaged logo leaves the header without a picture.
            imagen = QImage();
        }
        if (!imagen.isNull())
            logo->setPixmap(QPixmap::fromImage(imagen.scaled(160, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        auto* textos = new QVBoxLayout;
        textos->addWidget(nombre);
        textos->addWidget(cuit);
        auto* cabecera = new QHBoxLayout;
        cabecera->addLayout(textos, 1);
        cabecera->addWidget(logo);

        const bool tecnico = EsUsuarioTecnico();
        m_idEnt = new QLineEdit(QString::number(m_idEntidad));
        m_idEnt->setObjectName(QStringLiteral("EdIdEntidad"));
        m_idEnt->setReadOnly(true);
        m_idEnt->setMaximumWidth(90);
        auto* copiar = new QToolButton;
        copiar->setObjectName(QStringLiteral("BtnCopiarIdEntidad"));
        copiar->setText(QStringLiteral("Copiar"));
        connect(copiar, &QToolButton::clicked, this,
            [this] { QApplication::clipboard()->setText(QString::number(m_idEntidad)); });
        auto* panelId = new QWidget;
        panelId->setObjectName(QStringLiteral("PnlIdEntidad"));
        auto* layId = new QHBoxLayout(panelId);
        layId->setContentsMargins(0, 0, 0, 0);
        layId->addWidget(new QLabel(QStringLiteral("Id.Entidad :")));
        layId->addWidget(m_idEnt);
        layId->addWidget(copiar);
        layId->addStretch();
        panelId->setVisible(tecnico);

        m_nueva = nuevoBoton("BtnNueva", QStringLiteral("&Nueva"));
        m_edita = nuevoBoton("BtnEdita", QStringLiteral("&Edita"));
        m_primero = nuevoBoton("BtnPrimero", QStringLiteral("|<"));
        m_anterior = nuevoBoton("BtnAnterior", QStringLiteral("<"));
        m_siguiente = nuevoBoton("BtnSiguiente", QStringLiteral(">"));
        m_ultimo = nuevoBoton("BtnUltimo", QStringLiteral(">|"));
        m_primero->setToolTip(QStringLiteral("Primera"));
        m_anterior->setToolTip(QStringLiteral("Anterior"));
        m_siguiente->setToolTip(QStringLiteral("Siguiente"));
        m_ultimo->setToolTip(QStringLiteral("Última"));
        for (QPushButton* b : { m_nueva, m_primero, m_anterior, m_siguiente, m_ultimo })
            b->setVisible(tecnico);
        auto* barra = new QHBoxLayout;
        barra->addWidget(m_nueva);
        barra->addWidget(m_edita);
        barra->addSpacing(12);
        for (QPushButton* b : { m_primero, m_anterior, m_siguiente, m_ultimo }) {
            b->setMaximumWidth(40);
            barra->addWidget(b);
        }
        barra->addStretch();
        barra->addWidget(panelId);

        m_codigo = nuevoEdit("EdCodSucursal", 10);
        m_nombre = nuevoEdit("EdNombre", 40);
        m_direccion = nuevoEdit("EdDireccion", 30);
        m_localidad = nuevoEdit("EdLocalidad", 40);
        m_provincia = new QComboBox;
        m_provincia->setObjectName(QStringLiteral("CbProvincia"));
        for (const TRItemLista& p : ListaProvinciasEntidad())
            m_provincia->addItem(p.Nombre, p.Codigo);
        m_codPostal = nuevoEdit("EdCodPostal", 10);
        m_telefono = nuevoEdit("EdTelefono", 20);
        m_fax = nuevoEdit("EdFax", 25);
        m_grupoDireccion = new QGroupBox(QStringLiteral("Sucursal"));
        auto* fd = new QFormLayout(m_grupoDireccion);
        fd->addRow(QStringLiteral("Código"), m_codigo);
        fd->addRow(QStringLiteral("Sucursal :"), m_nombre);
        fd->addRow(QStringLiteral("Direccion "), m_direccion);
        fd->addRow(QStringLiteral("Localidad "), m_localidad);
        fd->addRow(QStringLiteral("Provincia"), m_provincia);
        fd->addRow(QStringLiteral("Cod. Postal"), m_codPostal);
        fd->addRow(QStringLiteral("Telefono "), m_telefono);
        fd->addRow(QStringLiteral("Fax "), m_fax);

        m_tituloPantalla = nuevoEdit("EdTituloPantalla", 40);
        m_titulo1 = nuevoEdit("EdTitulo1", 30);
        m_titulo2 = nuevoEdit("EdTitulo2", 30);
        m_titulo3 = nuevoEdit("EdTitulo3", 30);
        m_grupoTitulos = new QGroupBox(QStringLiteral("Titulos"));
        auto* ft = new QFormLayout(m_grupoTitulos);
        ft->addRow(QStringLiteral("Titulo en Pantalla"), m_tituloPantalla);
        ft->addRow(QStringLiteral("Primer Titulo Listados"), m_titulo1);
        ft->addRow(QStringLiteral("Segundo Titulo Listados"), m_titulo2);
        ft->addRow(QStringLiteral("Tercer Titulo Listados"), m_titulo3);

        m_linea1 = nuevoEdit("EdLineaEspecial1", 40);
        m_linea2 = nuevoEdit("EdLineaEspecial2", 40);
        m_grupoLineas = new QGroupBox(QStringLiteral("Lineas Especiales"));
        auto* fl = new QFormLayout(m_grupoLineas);
        fl->addRow(QStringLiteral("Linea Especial"), m_linea1);
        fl->addRow(QStringLiteral("Linea Especial"), m_linea2);

        m_impresora = nuevoBoton("BtnImpresora", QStringLiteral("Establecer Impresora General de Informes"));
        m_carpeta = new QLineEdit(RegGetDefaultFormsPath());
        m_carpeta->setObjectName(QStringLiteral("EdCarpetaFormularios"));
        auto* elegirCarpeta = new QToolButton;
        elegirCarpeta->setObjectName(QStringLiteral("BtnCarpetaFormularios"));
        elegirCarpeta->setText(QStringLiteral("..."));
        auto* puesto = new QGroupBox(QStringLiteral("Configuración de Puesto"));
        auto* fp = new QFormLayout(puesto);
        auto* filaCarpeta = new QHBoxLayout;
        filaCarpeta->addWidget(m_carpeta, 1);
        filaCarpeta->addWidget(elegirCarpeta);
        fp->addRow(m_impresora);
        fp->addRow(QStringLiteral("Ubicación General de Formularios :"), filaCarpeta);

        auto* columnas = new QHBoxLayout;
        auto* izquierda = new QVBoxLayout;
        izquierda->addWidget(m_grupoDireccion);
        auto* derecha = new QVBoxLayout;
        derecha->addWidget(m_grupoTitulos);
        derecha->addWidget(m_grupoLineas);
        derecha->addStretch();
        columnas->addLayout(izquierda, 1);
        columnas->addLayout(derecha, 1);

        m_cuerpo->insertLayout(0, cabecera);
        m_cuerpo->insertLayout(1, barra);
        m_cuerpo->insertLayout(2, columnas);
        m_cuerpo->insertWidget(3, puesto);
        setMinimumWidth(820);

        connect(m_nueva, &QPushButton::clicked, this, [this] { EjecutaProtegido([this] { nueva(); }); });
        connect(m_edita, &QPushButton::clicked, this, [this] { modoEdicion(true); });
        connect(m_primero, &QPushButton::clicked, this, [this] { irA(0); });
        connect(m_anterior, &QPushButton::clicked, this, [this] { irA(m_pos - 1); });
        connect(m_siguiente, &QPushButton::clicked, this, [this] { irA(m_pos + 1); });
        connect(m_ultimo, &QPushButton::clicked, this, [this] { irA(int(m_ids.size()) - 1); });
        connect(m_impresora, &QPushButton::clicked, this, [this] { EjecutaProtegido([this] { elegirImpresora(); }); });
        connect(m_carpeta, &QLineEdit::editingFinished, this, [this] { guardarCarpeta(m_carpeta->text()); });
        connect(elegirCarpeta, &QToolButton::clicked, this, [this] {
            const QString carpeta = QFileDialog::getExistingDirectory(
                this, QStringLiteral("Ubicación General de Formularios"), m_carpeta->text());
            if (carpeta.isEmpty())
                return;
            m_carpeta->setText(carpeta);
            guardarCarpeta(carpeta);
        });
        muestraImpresora();
    }

    void guardarCarpeta(const QString& carpeta)
    {
        if (carpeta.trimmed().isEmpty())
            return;
        RegSetDefaultFormsPath(carpeta.trimmed());
    }

    // The stored slot 1 when its printer is installed; otherwise the slot goes back to the first.
    quint8 indiceImpresora()
    {
        if (!ZtWinReg)
            return 0;
        const quint8 guardado = ZtWinReg->WRegGetPrinterIndex(1);
        const quint8 valido = IndiceImpresoraValido(ImpresorasInstaladas(), guardado);
        if (valido != guardado)
            ZtWinReg->WRegSetPrinterIndex(1, valido);
        return valido;
    }

    void muestraImpresora()
    {
        const QStringList impresoras = ImpresorasInstaladas();
        const quint8 i = indiceImpresora();
        m_impresora->setToolTip(QStringLiteral("Impresora predeterminada para informes : \"%1\"")
                                    .arg(i < impresoras.size() ? impresoras.at(i) : QString()));
    }

    void elegirImpresora()
    {
        quint8 indice = indiceImpresora();
        if (!ElegirImpresoraInstalada(this, indice))
            return;
        if (ZtWinReg)
            ZtWinReg->WRegSetPrinterIndex(1, indice);
        muestraImpresora();
    }

    void nueva()
    {
        const int id = NuevaSucursalABM(m_idEntidad);
        if (id <= 0)
            return;
        m_ids = ListaIdsSucursalesABM(m_idEntidad);
        const int i = int(m_ids.indexOf(id));
        irA(i < 0 ? int(m_ids.size()) - 1 : i);
        modoEdicion(true);
    }

    void irA(int i)
    {
        if (m_ids.isEmpty() || i < 0 || i >= m_ids.size())
            return;
        m_pos = i;
        LeerSucursalABM(m_ids.at(i), m_r);
        mostrar();
        modoEdicion(false);
    }

    void mostrar()
    {
        m_codigo->setText(m_r.CodSucursal);
        m_nombre->setText(m_r.Nombre);
        m_direccion->setText(m_r.Direccion);
        m_localidad->setText(m_r.Localidad);
        m_provincia->setCurrentIndex(m_provincia->findData(qint64(m_r.CodigoProvincia)));
        m_codPostal->setText(m_r.CodPostal);
        m_telefono->setText(m_r.Telefono);
        m_fax->setText(m_r.Fax);
        m_tituloPantalla->setText(m_r.TituloPantalla);
        m_titulo1->setText(m_r.Titulo1);
        m_titulo2->setText(m_r.Titulo2);
        m_titulo3->setText(m_r.Titulo3);
        m_linea1->setText(m_r.LineaEspecial1);
        m_linea2->setText(m_r.LineaEspecial2);
    }

    void leerControles(TRSucursalABM& r) const
    {
        r.CodSucursal = m_codigo->text().trimmed();
        r.Nombre = m_nombre->text();
        r.Direccion = m_direccion->text();
        r.Localidad = m_localidad->text();
        r.CodigoProvincia = m_provincia->currentIndex() < 0 ? m_r.CodigoProvincia : m_provincia->currentData().toInt();
        r.CodPostal = m_codPostal->text().trimmed();
        r.Telefono = m_telefono->text();
        r.Fax = m_fax->text();
        r.TituloPantalla = m_tituloPantalla->text();
        r.Titulo1 = m_titulo1->text();
        r.Titulo2 = m_titulo2->text();
        r.Titulo3 = m_titulo3->text();
        r.LineaEspecial1 = m_linea1->text();
        r.LineaEspecial2 = m_linea2->text();
    }

    static bool mismos(const TRSucursalABM& a, const TRSucursalABM& b)
    {
        return a.CodSucursal == b.CodSucursal && a.Nombre == b.Nombre && a.Direccion == b.Direccion
            && a.Localidad == b.Localidad && a.CodigoProvincia == b.CodigoProvincia && a.CodPostal == b.CodPostal
            && a.Telefono == b.Telefono && a.Fax == b.Fax && a.TituloPantalla == b.TituloPantalla
            && a.Titulo1 == b.Titulo1 && a.Titulo2 == b.Titulo2 && a.Titulo3 == b.Titulo3
            && a.LineaEspecial1 == b.LineaEspecial1 && a.LineaEspecial2 == b.LineaEspecial2;
    }

    void modoEdicion(bool editar)
    {
        m_editando = editar && m_r.IdSucursal > 0;
        for (QWidget* w : std::initializer_list<QWidget*> { m_nueva, m_edita, m_primero, m_anterior,
                 m_siguiente, m_ultimo })
            w->setEnabled(!m_editando);
        m_edita->setEnabled(!m_editando && m_r.IdSucursal > 0);
        for (QGroupBox* g : { m_grupoDireccion, m_grupoTitulos, m_grupoLineas })
            g->setEnabled(m_editando);
        if (m_editando)
            m_codigo->setFocus();
    }

    qint64 m_idEntidad;
    QList<int> m_ids;
    int m_pos = 0;
    TRSucursalABM m_r;
    bool m_editando = false;

    QLineEdit* m_idEnt = nullptr;
    QPushButton* m_nueva = nullptr;
    QPushButton* m_edita = nullptr;
    QPushButton* m_primero = nullptr;
    QPushButton* m_anterior = nullptr;
    QPushButton* m_siguiente = nullptr;
    QPushButton* m_ultimo = nullptr;
    QGroupBox* m_grupoDireccion = nullptr;
    QGroupBox* m_grupoTitulos = nullptr;
    QGroupBox* m_grupoLineas = nullptr;
    QLineEdit* m_codigo = nullptr;
    QLineEdit* m_nombre = nullptr;
    QLineEdit* m_direccion = nullptr;
    QLineEdit* m_localidad = nullptr;
    QComboBox* m_provincia = nullptr;
    QLineEdit* m_codPostal = nullptr;
    QLineEdit* m_telefono = nullptr;
    QLineEdit* m_fax = nullptr;
    QLineEdit* m_tituloPantalla = nullptr;
    QLineEdit* m_titulo1 = nullptr;
    QLineEdit* m_titulo2 = nullptr;
    QLineEdit* m_titulo3 = nullptr;
    QLineEdit* m_linea1 = nullptr;
    QLineEdit* m_linea2 = nullptr;
    QPushButton* m_impresora = nullptr;
    QLineEdit* m_carpeta = nullptr;
};

} // namespace

int AbrirSucursalesABM(int& idSucursal, qint64 idEntidad)
{
    GuardaEnterComoTab enterComoTab(true);
    auto* f = new TFrmSucursalesABM(idEntidad, idSucursal);
    return EjecutarYLiberar(f, [&](int resultado) {
        if (resultado == mrOk)
            idSucursal = f->idSucursal();
    });
}
