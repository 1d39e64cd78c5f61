"""Certificates for the TLS tests, made fresh for each run (no private key is
kept in the repository): a test CA the test makes trusted, a second CA
nobody trusts, and server certificates signed by them or by themselves.
"""
import datetime
import os

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.hazmat.primitives.asymmetric.utils import decode_dss_signature
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

LOCAL_NAMES = ("localhost", "127.0.0.1")


def _sign(builder, key):
    """Wine's crypt32 joins an ECDSA signature's r and s without padding them
    to the curve's size, so about one signature in 128 (a leading zero byte)
    fails its check as "not signature valid". Sign again until both are full
    length; real Windows needs no such care."""
    size = (key.curve.key_size + 7) // 8
    while True:
        cert = builder.sign(key, hashes.SHA256())
        r, s = decode_dss_signature(cert.signature)
        if (r.bit_length() + 7) // 8 == size and (s.bit_length() + 7) // 8 == size:
            return cert


def _name(common):
    return x509.Name([x509.NameAttribute(NameOID.ORGANIZATION_NAME, "Klipora Test"),
                      x509.NameAttribute(NameOID.COMMON_NAME, common)])


def _alt_names(names):
    entries = []
    for name in names:
        try:
            import ipaddress
            entries.append(x509.IPAddress(ipaddress.ip_address(name)))
        except ValueError:
            entries.append(x509.DNSName(name))
    return x509.SubjectAlternativeName(entries)


class Authority:
    def __init__(self, common):
        self.key = ec.generate_private_key(ec.SECP256R1())
        now = datetime.datetime.now(datetime.timezone.utc)
        builder = (x509.CertificateBuilder()
                   .subject_name(_name(common)).issuer_name(_name(common))
                   .public_key(self.key.public_key())
                   .serial_number(x509.random_serial_number())
                   .not_valid_before(now - datetime.timedelta(days=1))
                   .not_valid_after(now + datetime.timedelta(days=30))
                   .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
                   .add_extension(x509.KeyUsage(False, False, False, False, False, True, True,
                                                False, False), critical=True)
                   .add_extension(x509.SubjectKeyIdentifier.from_public_key(
                       self.key.public_key()), critical=False))
        self.cert = _sign(builder, self.key)

    def pem(self):
        return self.cert.public_bytes(serialization.Encoding.PEM)

    def der(self):
        return self.cert.public_bytes(serialization.Encoding.DER)


def server_certificate(folder, label, issuer=None, names=LOCAL_NAMES, expired=False,
                       forged=False):
    """Writes FOLDER/LABEL.pem (certificate) and FOLDER/LABEL.key; `issuer`
    None makes it self-signed; `forged` names `issuer` but signs with a key
    of its own. Returns (certificate path, key path)."""
    key = ec.generate_private_key(ec.SECP256R1())
    now = datetime.datetime.now(datetime.timezone.utc)
    if expired:
        start, end = now - datetime.timedelta(days=60), now - datetime.timedelta(days=1)
    else:
        start, end = now - datetime.timedelta(days=1), now + datetime.timedelta(days=30)
    subject = _name(names[0])
    builder = (x509.CertificateBuilder()
               .subject_name(subject)
               .issuer_name(issuer.cert.subject if issuer else subject)
               .public_key(key.public_key())
               .serial_number(x509.random_serial_number())
               .not_valid_before(start).not_valid_after(end)
               .add_extension(_alt_names(names), critical=False)
               .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]),
                              critical=False))
    if issuer:
        builder = builder.add_extension(x509.BasicConstraints(ca=False, path_length=None),
                                        critical=True)
    if issuer and not forged:
        # A forgery carries no key identifier, so the issuer is found by name.
        builder = builder.add_extension(x509.AuthorityKeyIdentifier.from_issuer_public_key(
            issuer.key.public_key()), critical=False)
    if forged:
        signer = ec.generate_private_key(ec.SECP256R1())
    else:
        signer = issuer.key if issuer else key
    cert = _sign(builder, signer)
    cert_path = os.path.join(folder, label + ".pem")
    key_path = os.path.join(folder, label + ".key")
    with open(cert_path, "wb") as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))
    with open(key_path, "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM,
                                  serialization.PrivateFormat.TraditionalOpenSSL,
                                  serialization.NoEncryption()))
    os.chmod(key_path, 0o600)
    return cert_path, key_path


def fingerprint(cert_path):
    with open(cert_path, "rb") as f:
        cert = x509.load_pem_x509_certificate(f.read())
    return cert.fingerprint(hashes.SHA256()).hex().upper()


class TestCertificates:
    """Everything one run needs, under `folder`: ca.pem is the trusted CA."""

    def __init__(self, folder):
        os.makedirs(folder, exist_ok=True)
        self.folder = folder
        self.ca = Authority("Klipora Test CA")
        self.ca_file = os.path.join(folder, "ca.pem")
        with open(self.ca_file, "wb") as f:
            f.write(self.ca.pem())
        stranger = Authority("Unknown CA")
        self.good = server_certificate(folder, "good", self.ca)
        self.untrusted = server_certificate(folder, "untrusted", stranger)
        self.expired = server_certificate(folder, "expired", self.ca, expired=True)
        self.wrong_host = server_certificate(folder, "wronghost", self.ca,
                                             names=("other.example",))
        self.forged = server_certificate(folder, "forged", self.ca, forged=True)
        self.self_signed = server_certificate(folder, "selfsigned")
        self.self_signed_new = server_certificate(folder, "selfsigned2")
