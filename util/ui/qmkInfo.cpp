#include "qmkInfo.h"

#include "GanchosDialogos.h"
#include "SystemInfo.h"
#include "qmkGanchos.h"
#include "qmkString.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QVBoxLayout>

namespace {

class TFrmqmkInfo : public QDialog {
public:
    TFrmqmkInfo()
    {
        setWindowTitle(QStringLiteral("Información"));
        auto* icono = new QLabel(this);
        icono->setPixmap(QApplication::windowIcon().pixmap(48, 48));
        JvLblInfoSis = new QLabel(QGuiApplication::applicationDisplayName(), this);
        JvLblInfoSis->setObjectName(QStringLiteral("JvLblInfoSis"));
        QFont titulo = JvLblInfoSis->font();
        titulo.setPointSizeF(titulo.pointSizeF() * 1.6);
        titulo.setBold(true);
        JvLblInfoSis->setFont(titulo);
        LblVersion = new QLabel(this);
        LblVersion->setObjectName(QStringLiteral("LblVersion"));
        auto* textos = new QVBoxLayout;
        textos->addWidget(JvLblInfoSis);
        textos->addWidget(LblVersion);
        auto* cabecera = new QHBoxLayout;
        cabecera->addWidget(icono, 0, Qt::AlignTop);
        cabecera->addLayout(textos, 1);

        auto* conexion = new QGroupBox(QStringLiteral("Datos de Conexión"), this);
        conexion->setEnabled(false);
        auto* campos = new QFormLayout(conexion);
        EditServidor = campo(campos, "Servidor :", "EditServidor");
        EditUsuario = campo(campos, "Usuario : ", "EditUsuario");
        EditDB = campo(campos, "Empresa", "EditDB");

        BitBtnXPAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
        BitBtnXPAceptar->setObjectName(QStringLiteral("BitBtnXPAceptar"));
        BitBtnXPAceptar->setDefault(true);
        JvXPBtnInfoSistema = new QPushButton(QStringLiteral("&Info Sistema"), this);
        JvXPBtnInfoSistema->setObjectName(QStringLiteral("JvXPBtnInfoSistema"));
        JvXPBtnInfoSistema->setAutoDefault(false);
        connect(BitBtnXPAceptar, &QPushButton::clicked, this, &QDialog::accept);
        connect(JvXPBtnInfoSistema, &QPushButton::clicked, this, [] { AbrirSystemInfo(); });
        auto* botones = new QHBoxLayout;
        botones->addWidget(JvXPBtnInfoSistema);
        botones->addStretch();
        botones->addWidget(BitBtnXPAceptar);

        auto* cuerpo = new QVBoxLayout(this);
        cuerpo->addLayout(cabecera);
        cuerpo->addWidget(conexion);
        cuerpo->addLayout(botones);
        setMinimumWidth(380);
    }

    void llenar()
    {
        const QSqlDatabase db = Ganchos::Conexion();
        EditServidor->setText(db.hostName());
        EditUsuario->setText(NombreDBSinPrefijo(db.userName()));
        EditDB->setText(NombreDBSinPrefijo(db.databaseName()));
        LblVersion->setText(QStringLiteral("Versión : ") + GanchosDialogos::VersionPrograma());
    }

    QLabel* LblVersion;
    QLabel* JvLblInfoSis;
    QLineEdit* EditServidor;
    QLineEdit* EditUsuario;
    QLineEdit* EditDB;
    QPushButton* BitBtnXPAceptar;
    QPushButton* JvXPBtnInfoSistema;

private:
    QLineEdit* campo(QFormLayout* campos, const char* etiqueta, const char* nombre)
    {
        auto* e = new QLineEdit(campos->parentWidget());
        e->setObjectName(QLatin1String(nombre));
        e->setReadOnly(true);
        campos->addRow(QString::fromUtf8(etiqueta), e);
        return e;
    }
};

} // namespace

void AbrirQmkInfo()
{
    auto* f = new TFrmqmkInfo;
    f->llenar();
    f->exec();
    delete f;
}
