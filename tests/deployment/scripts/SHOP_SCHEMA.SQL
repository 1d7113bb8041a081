-- Schema of a small shop: tables with constraints, identity and sequence keys, audit triggers.
create table plom.shop_customers (
  id          number generated always as identity (start with 1000),
  name        varchar2(60) not null,
  city        varchar2(30),
  created_by  varchar2(30),
  created_at  date,
  changed_at  date,
  constraint shop_customers_pk primary key (id),
  constraint shop_customers_name_uk unique (name)
)
/
create sequence plom.shop_orders_seq start with 1 increment by 1 nocache
/
create table plom.shop_orders (
  id           number constraint shop_orders_pk primary key,
  customer_id  number not null constraint shop_orders_customer_fk references plom.shop_customers (id),
  ordered_on   date default sysdate not null,
  amount       number(12,2) check (amount >= 0),
  status       varchar2(10) default 'NEW' check (status in ('NEW', 'PAID', 'SHIPPED'))
)
/
create table plom.shop_order_history (
  order_id    number,
  old_status  varchar2(10),
  new_status  varchar2(10),
  changed_by  varchar2(30),
  changed_at  date
)
/
create index plom.shop_orders_customer_ix on plom.shop_orders (customer_id)
/
-- audit columns, filled whatever the client sends
create or replace trigger plom.shop_customers_audit
before insert or update on plom.shop_customers
for each row
begin
  if inserting then
    :new.created_by := user;
    :new.created_at := sysdate;
  else
    :new.changed_at := sysdate;
  end if;
end;
/
-- keys from the sequence when the client sends none
create or replace trigger plom.shop_orders_key
before insert on plom.shop_orders
for each row
when (new.id is null)
begin
  select plom.shop_orders_seq.nextval into :new.id from dual;
end;
/
-- a history row for every change of status
create or replace trigger plom.shop_orders_history_trg
after update of status on plom.shop_orders
for each row
when (old.status <> new.status)
begin
  insert into plom.shop_order_history (order_id, old_status, new_status, changed_by, changed_at)
  values (:old.id, :old.status, :new.status, user, sysdate);
end;
/
create or replace view plom.shop_order_totals as
select c.name, c.city, count(o.id) orders, nvl(sum(o.amount), 0) total
  from plom.shop_customers c left join plom.shop_orders o on o.customer_id = c.id
 group by c.name, c.city
/
