<?php
// Klipora upload script: stores screenshots that Klipora posts, and deletes
// them again on request. Put it on your web server and enter its address in
// Klipora's upload settings; "Domain" is the web address of $uploadDir.
//
// Contract: POST multipart/form-data
//   Action=PUT,    UploadFile=<file>  -> 200 "OK", or a body starting "ERROR:"
//   Action=DELETE, FileName=<name>    -> 200 "OK", or 4xx/5xx with "ERROR: ..."

// ---- settings --------------------------------------------------------------
// Folder the files go to (must be writable by the web server, and be the
// folder that Klipora's "Domain" address points to).
$uploadDir = __DIR__;
// Largest file accepted, in bytes. PHP's own upload_max_filesize and
// post_max_size must be at least this large.
$maxBytes = 32 * 1024 * 1024;
// Optional own login, in addition to or instead of the web server's: put the
// user name and a password_hash() of the password here. Klipora sends them
// when the script address holds them (http://user:password@host/upload.php).
$requiredUser = '';
$requiredPasswordHash = '';
// ----------------------------------------------------------------------------

// Only plain names with one extension the web server serves as data, so an
// upload can never become a script, leave the folder or replace this file.
const ALLOWED_NAME = '/^[A-Za-z0-9][A-Za-z0-9_-]{0,150}\.(gif|jpg|jpeg|jpe|bmp|png|tif|tiff|test)$/i';

header('Content-Type: text/plain; charset=utf-8');
header('Cache-Control: no-store');

function finish(int $status, string $text): void {
    http_response_code($status);
    echo $text;
    exit;
}

function fail(int $status, string $reason): void {
    finish($status, 'ERROR: ' . $reason);
}

function checkLogin(string $user, string $hash): void {
    if ($user === '') {
        return;
    }
    $givenUser = $_SERVER['PHP_AUTH_USER'] ?? '';
    $givenPassword = $_SERVER['PHP_AUTH_PW'] ?? '';
    if (!hash_equals($user, $givenUser) || !password_verify($givenPassword, $hash)) {
        header('WWW-Authenticate: Basic realm="Klipora upload"');
        fail(401, 'login required');
    }
}

// Klipora judges an upload by its body but a delete by its status, so a
// refused upload answers 200 with the reason, a refused delete 400.
function targetPath(string $dir, string $name, int $refusalStatus): string {
    if (!preg_match(ALLOWED_NAME, $name)) {
        fail($refusalStatus, 'file name not allowed: ' . substr($name, 0, 200));
    }
    return rtrim($dir, '/\\') . DIRECTORY_SEPARATOR . $name;
}

function storeUpload(string $dir, int $maxBytes): void {
    $file = $_FILES['UploadFile'] ?? null;
    if (!is_array($file) || !isset($file['error']) || is_array($file['error'])) {
        fail(200, 'no file in field UploadFile');
    }
    switch ($file['error']) {
        case UPLOAD_ERR_OK:
            break;
        case UPLOAD_ERR_INI_SIZE:
        case UPLOAD_ERR_FORM_SIZE:
            fail(200, 'file too large for this server');
        default:
            fail(200, 'upload failed on the server (code ' . (int)$file['error'] . ')');
    }
    $target = targetPath($dir, (string)$file['name'], 200);
    if ($file['size'] > $maxBytes) {
        fail(200, 'file too large (limit ' . $maxBytes . ' bytes)');
    }
    if (!is_dir($dir) || !is_writable($dir)) {
        fail(200, 'upload folder is not writable');
    }
    // Write beside the target, then rename: a reader never sees half a file
    // and a failed upload leaves an existing file as it was.
    $temp = tempnam($dir, '.klipora-');
    if ($temp === false || !move_uploaded_file($file['tmp_name'], $temp)) {
        if ($temp !== false) {
            @unlink($temp);
        }
        fail(200, 'could not store the file');
    }
    @chmod($temp, 0644);
    if (!rename($temp, $target)) {
        @unlink($temp);
        fail(200, 'could not store the file');
    }
    finish(200, 'OK');
}

function deleteFile(string $dir): void {
    $target = targetPath($dir, (string)($_POST['FileName'] ?? ''), 400);
    if (!is_file($target)) {
        fail(404, 'no such file');
    }
    if (!unlink($target)) {
        fail(500, 'could not delete the file');
    }
    finish(200, 'OK');
}

if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
    fail(405, 'use POST');
}
checkLogin($requiredUser, $requiredPasswordHash);
switch ($_POST['Action'] ?? '') {
    case 'PUT':
        storeUpload($uploadDir, $maxBytes);
    case 'DELETE':
        deleteFile($uploadDir);
    default:
        fail(400, 'unknown action');
}
